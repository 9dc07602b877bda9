#pragma once
// The look of the whole program as the user's options choose it: the aliases
// of the stocks read again, the discreet look on or off (quotes/figure_colour.h
// and quotes/shown_names.h), every window repainted, and the windows that keep
// a name in a caption told (OptionsSignals::LookChanged).
void ApplyProgramLook();
// The tray's "低调显示": the option written, then the look applied.
void ChooseDiscreetLook(bool on);
