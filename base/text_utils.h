#pragma once
// Small text utilities shared by every subsystem.
#include <string>
#include <string_view>

// True for the index codes: the text contains "sh000001", "sz399001" or "sz3990".
bool IsIndexCode(const std::string& code);

// Every byte other than an ASCII letter or digit as "%XX" (upper-case hex).
std::string UrlEncode(const std::string& text);

// Replaces every occurrence of placeholder (such as "***ID***") in text by
// value, from left to right; a value that contains the placeholder is not
// searched again.
void ReplacePlaceholder(std::string& text, std::string_view placeholder, std::string_view value);

// UTF-8 to the ANSI code page (GBK); invalid or unmappable input becomes "?".
std::string Utf8ToAnsi(const std::string& utf8);

// A money amount with its unit: "%.2f元" below 6000, "%.2f万" below 1e8,
// "%.2f亿" above; negative amounts get "-" in front of their magnitude. GBK.
std::string FormatAmount(double yuan);

// atof/atoi without the locale: leading ASCII blanks skipped, the longest
// numeric prefix taken, anything else 0. Locale-free because Qt sets LC_NUMERIC
// from the environment, where a decimal comma would break the service's figures.
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text);
