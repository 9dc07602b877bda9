#pragma once
// The money flow of one stock by order size, as the money-flow page gives it.
#include <array>
#include <string>

// Eight amounts in yuan; MoneyFlow{} is all zeros.
struct MoneyFlow {
    enum Figure {
        kSuperLargeIn,
        kLargeIn,
        kMediumIn,
        kSmallIn,
        kSuperLargeOut,
        kLargeOut,
        kMediumOut,
        kSmallOut,
        kFigureCount
    };
    std::array<double, kFigureCount> amounts;
};

// (super-large in + large in) - (super-large out + large out).
double MainNet(const MoneyFlow& flow);
// Inflow - outflow of one order size (0 super-large ... 3 small).
double SizeNet(const MoneyFlow& flow, int size);

// Reads a money-flow page into flow. A page that says "utf-8" (this letter
// case) is converted to GBK first. Each figure is the number after its mark
// (="<word>"> with the word, such as "大单流入") up to the next "</", in units
// of 10,000 yuan; a figure whose mark or end is missing keeps its value.
void ReadMoneyFlowPage(std::string page, MoneyFlow& flow);
