#pragma once
// Figures that the chart and the panels of a detail window both show.
#include <string>

// "%.2f" of value, then " (%.2f%)" of its change against reference in
// percent, or " (-)" when the reference is not above 0.
std::string PriceWithChange(double value, double reference);
