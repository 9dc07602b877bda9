#pragma once
// The synthetic market: about 5,400 stocks in the real code ranges plus the
// three indexes, with generated GBK names and industries, all a function of
// the seed.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct StockInfo {
    std::string code;      // sh600000
    std::string name;      // GBK
    std::string industry;  // GBK; empty for an index
    bool index = false;
    double limit = 0.1;  // daily limit as a fraction of the previous close; 0 for an index
    double tick = 0.01;  // price grid
    double basePrice = 10;
    double sigma = 0.02;      // daily volatility
    double minuteVolume = 0;  // typical shares per minute
    // Shares and a book behind the second quote service's turnover, market
    // values, P/E and P/B; 0 for an index.
    double floatShares = 0, totalShares = 0;
    double earnings = 0, bookValue = 0;  // yuan per share, a year's and the book's
    std::uint64_t key = 0;               // seed of every figure of this stock
};

class StockUniverse {
public:
    explicit StockUniverse(std::uint64_t seed);

    // The indexes, then Shanghai and Shenzhen stocks in code order.
    const std::vector<StockInfo>& Stocks() const { return stocks_; }
    const StockInfo* Find(std::string_view code) const;
    int IndexOf(std::string_view code) const;  // -1 when unknown
    // East Money's "1.600000" (Shanghai, indexes too) or "0.000001" (Shenzhen).
    const StockInfo* FindBySecid(std::string_view secid) const;
    const std::vector<std::string>& Industries() const { return industries_; }
    std::uint64_t Seed() const { return seed_; }

private:
    void AddIndexes();
    void AddRange(const char* market, int first, int last, double share);
    void AddStock(const char* market, int number);

    std::uint64_t seed_;
    std::vector<StockInfo> stocks_;
    std::vector<std::string> industries_;
    std::unordered_map<std::string, int> byCode_;
    std::unordered_set<std::string> names_;  // taken names, while generating
};

// The directory file of the market (data/gpid.dat): per stock the code in
// upper case, TAB, name, TAB, industry, TAB, CR LF; GBK.
std::string DirectoryText(const StockUniverse& universe);
std::string DirectoryText(const std::vector<StockInfo>& stocks);
