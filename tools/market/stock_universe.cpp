/*
 * Generates the whole market in the constructor and afterwards only answers lookups and prints the
 * directory. Figures are drawn by hashing the seed, or a stock's own key, with a number that names
 * the draw, so they do not depend on the order of generation. Names are the exception: a name
 * already taken forces another attempt, so the earlier stock keeps it. byCode_ holds positions in
 * stocks_, and the two must grow together.
 */
#include "tools/market/stock_universe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/gbk_text.h"
#include "tools/market/market_random.h"
#include "tools/market/market_time.h"

namespace {

struct Industry {
    const char* name;
    const char* suffixes;  // two-character endings of its names, joined
};

// clang-format off
constexpr Industry kIndustries[] = {
    {"银行", "银行"}, {"证券", "证券"}, {"保险", "保险"}, {"多元金融", "控股金融"},
    {"房地产开发", "地产置业"}, {"物业服务", "物业服务"}, {"建筑工程", "建设建工"},
    {"装修建材", "建材装饰"}, {"水泥", "水泥建材"}, {"玻璃玻纤", "玻璃"}, {"钢铁", "钢铁特钢"},
    {"有色金属", "有色矿业"}, {"贵金属", "黄金矿业"}, {"小金属", "稀土材料"}, {"煤炭开采", "煤业能源"},
    {"石油石化", "石化油气"}, {"燃气", "燃气"}, {"电力", "电力能源"}, {"光伏设备", "光伏新能"},
    {"风电设备", "风电重工"}, {"电池", "电池锂能"}, {"电网设备", "电气电力"}, {"汽车整车", "汽车"},
    {"汽车零部件", "汽配部件"}, {"摩托车", "摩托"}, {"工程机械", "机械重工"}, {"通用设备", "机械设备"},
    {"专用设备", "装备设备"}, {"仪器仪表", "仪器仪表"}, {"航天航空", "航天航空"}, {"船舶制造", "船舶海工"},
    {"军工电子", "电子防务"}, {"半导体", "微电芯片"}, {"消费电子", "电子精密"}, {"光学光电", "光电光学"},
    {"电子元件", "电子元件"}, {"通信设备", "通信通讯"}, {"通信服务", "通信网络"}, {"计算机设备", "信息计算"},
    {"软件开发", "软件科技"}, {"互联网服务", "网络互联"}, {"游戏", "游戏互娱"}, {"文化传媒", "传媒文化"},
    {"出版", "出版传媒"}, {"教育", "教育"}, {"医疗器械", "医疗器械"}, {"化学制药", "制药药业"},
    {"中药", "中药药业"}, {"生物制品", "生物"}, {"医疗服务", "医疗健康"}, {"医药商业", "医药"},
    {"食品加工", "食品"}, {"白酒", "酒业"}, {"饮料乳品", "乳业饮品"}, {"农牧饲渔", "农业牧业"},
    {"种植业", "种业农业"}, {"家用电器", "电器家电"}, {"家居用品", "家居"}, {"纺织服装", "服饰纺织"},
    {"轻工制造", "包装纸业"}, {"造纸印刷", "纸业印务"}, {"商业百货", "百货商贸"}, {"零售", "商业零售"},
    {"旅游酒店", "旅游酒店"}, {"航运港口", "港口航运"}, {"物流", "物流"}, {"铁路公路", "高速交通"},
    {"航空机场", "航空机场"}, {"环保", "环保环境"}, {"水务", "水务"}, {"化学原料", "化工"},
    {"化学制品", "化学新材"}, {"化纤", "化纤"}, {"塑料制品", "塑业新材"}, {"橡胶制品", "橡胶轮胎"},
    {"农药化肥", "农化化肥"}, {"非金属材料", "材料新材"}, {"贸易", "贸易实业"}, {"综合", "控股实业发展"},
    {"专业服务", "服务咨询"},
};
// clang-format on

// Characters of the brand part of names.
constexpr const char* kBrandCharacters =
    "华中国新天海金银宝龙凤鹏飞腾达兴盛隆昌恒泰安宁和顺通瑞祥福康健源创维联合众力德信诚鑫润博远"
    "大成东南西北光明长江山水云星辰阳春秋嘉泽汇丰永佳锦美富荣亿百万";
// Characters whose GBK form ends in the byte 0x53 or 0x54 ("S", "T"): a few
// names carry one, so a byte-wise search for "ST" finds them by mistake.
constexpr const char* kTrailByteCharacters = "赟豐碩維躍鑄門黃";

// A UTF-8 string of Chinese characters as its GBK characters, two bytes each.
std::vector<std::string> GbkCharacters(const char* utf8) {
    const std::string gbk = Gbk(utf8);
    std::vector<std::string> characters;
    // Holds only for text made wholly of two-byte characters; a single ASCII character would shift
    // every later pair by one byte.
    for (std::size_t i = 0; i + 1 < gbk.size(); i += 2) characters.push_back(gbk.substr(i, 2));
    return characters;
}

// The name parts converted to GBK. suffixes and industries run parallel, so one index picks an
// industry and its endings. The joined endings are cut every two characters: "控股实业发展" gives 控股, 实业
// and 发展.
struct NamePools {
    std::vector<std::string> brand = GbkCharacters(kBrandCharacters);
    std::vector<std::string> trailByte = GbkCharacters(kTrailByteCharacters);
    std::vector<std::vector<std::string>> suffixes;
    std::vector<std::string> industries;
    NamePools() {
        for (const Industry& industry : kIndustries) {
            industries.push_back(Gbk(industry.name));
            const auto characters = GbkCharacters(industry.suffixes);
            std::vector<std::string> endings;
            for (std::size_t i = 0; i + 1 < characters.size(); i += 2)
                endings.push_back(characters[i] + characters[i + 1]);
            suffixes.push_back(endings);
        }
    }
};

// Built on the first call and shared by every universe, so the conversion to GBK is done once.
const NamePools& Pools() {
    static const NamePools pools;
    return pools;
}

// Tells the markets apart by the second letter, "sh" or "sz". sh600000 gives 1600000 and sz000001
// gives 2000001; six-digit numbers cannot make the two ranges meet.
std::uint64_t CodeKey(const char* market, int number) {
    return (market[1] == 'h' ? 1000000u : 2000000u) + static_cast<std::uint64_t>(number);
}

// Codes that every market of any seed holds, so examples and tests can rely on them.
bool AlwaysListed(const char* market, int number) {
    if (market[1] == 'h') return number == 600000 || number == 600519 || number == 688981;
    return number == 1 || number == 2 || number == 300750;
}

}  // namespace

// The order of these calls is the order of Stocks(). The last argument is the chance that a number
// in the range is listed: roughly 1,800 + 580 + 1,600 + 1,420 stocks. names_ serves only to keep
// names unique while generating, so it is emptied at the end.
StockUniverse::StockUniverse(std::uint64_t seed) : seed_(seed) {
    industries_ = Pools().industries;
    AddIndexes();
    AddRange("sh", 600000, 605999, 0.30);
    AddRange("sh", 688000, 689999, 0.29);
    AddRange("sz", 1, 3999, 0.40);
    AddRange("sz", 300001, 301999, 0.71);
    names_.clear();
}

void StockUniverse::AddIndexes() {
    struct IndexSeed {
        const char* code;
        const char* name;
        double base;
        double tick;
    };
    static constexpr IndexSeed kIndexes[] = {{"sh000001", "上证指数", 3300, 0.0001},
                                             {"sz399001", "深证成指", 10500, 0.001},
                                             {"sz399006", "创业板指", 2150, 0.001}};
    for (const IndexSeed& seed : kIndexes) {
        StockInfo info;
        info.code = seed.code;
        info.name = Gbk(seed.name);
        info.index = true;
        info.limit = 0;
        info.tick = seed.tick;
        info.basePrice = seed.base;
        info.sigma = 0.011;
        info.minuteVolume = seed.code[1] == 'h' ? 2.0e8 : 2.6e8;
        // Built from the last digit of the code. sh000001 and sz399001 both end in 1, and the 100
        // added for Shenzhen keeps their keys apart.
        info.key =
            Hash({seed_, 7,
                  static_cast<std::uint64_t>(seed.code[7]) + (seed.code[1] == 'h' ? 0u : 100u)});
        byCode_.emplace(info.code, static_cast<int>(stocks_.size()));
        stocks_.push_back(std::move(info));
    }
}

void StockUniverse::AddRange(const char* market, int first, int last, double share) {
    for (int number = first; number <= last; ++number) {
        // Each number has a draw of its own, compared with the share, so raising a share adds
        // codes and removes none. Both ends of the range are included.
        if (AlwaysListed(market, number) || Unit(Hash({seed_, 1, CodeKey(market, number)})) < share)
            AddStock(market, number);
    }
}

void StockUniverse::AddStock(const char* market, int number) {
    const NamePools& pools = Pools();
    StockInfo info;
    char code[16];
    std::snprintf(code, sizeof code, "%s%06d", market, number);
    info.code = code;
    // The later draws hash this key with a number of their own. A new figure needs an unused
    // number, or it would move in step with an existing one; changing a number redraws that figure
    // for every stock.
    info.key = Hash({seed_, 2, CodeKey(market, number)});
    // Shenzhen codes from 300000 and Shanghai codes from 688000 get the 20 % limit, the others 10
    // %.
    const bool wideLimit =
        (market[1] == 'z' && number >= 300000) || (market[1] == 'h' && number >= 688000);
    info.limit = wideLimit ? 0.2 : 0.1;

    const std::size_t industry = info.key % pools.industries.size();
    info.industry = pools.industries[industry];
    const double status = Unit(Hash({info.key, 3}));
    // Repeats until the name is free. Only the attempt number changes the hash, so a retry keeps
    // the industry and the ST status, which were drawn before the loop.
    for (std::uint64_t attempt = 0;; ++attempt) {
        const std::uint64_t h = Hash({info.key, 4, attempt});
        const auto& brand = pools.brand;
        const std::string first = brand[h % brand.size()];
        std::string second = brand[(h >> 16) % brand.size()];
        // About 3 % of attempts take the second character from the trail-byte pool. The shifts by
        // 16, 32 and 40 read different bits of the one hash, so the picks are not tied to each
        // other.
        if (Unit(Hash({h, 5})) < 0.03) second = pools.trailByte[(h >> 32) % pools.trailByte.size()];
        if (second == first) continue;
        const auto& endings = pools.suffixes[industry];
        std::string name = first + second;
        // About 0.6 % of stocks become *ST and the next 0.9 % ST, both without an industry ending;
        // the rest end in one of their industry's endings.
        if (status < 0.006)
            name = "*ST" + name;
        else if (status < 0.015)
            name = "ST" + name;
        else
            name += endings[(h >> 40) % endings.size()];
        if (names_.insert(name).second) {
            info.name = std::move(name);
            break;
        }
    }

    // Log-normal prices around a median of 28 yuan for Shanghai codes from 688000 and 11 yuan for
    // the others. A normal draw of 1 multiplies the median by e^0.75, about 2.12, so 11 becomes
    // about 23.3. The result is held to 2.2 to 260 and rounded to the cent.
    const double price = std::exp(std::log(market[1] == 'h' && number >= 688000 ? 28.0 : 11.0) +
                                  0.75 * Normal(Hash({info.key, 6})));
    info.basePrice = std::round(std::clamp(price, 2.2, 260.0) * 100) / 100;
    // 1.6 to 3.0 % a day, or 2.24 to 4.2 % for a stock with the wide limit.
    info.sigma = (0.016 + 0.014 * Unit(Hash({info.key, 7}))) * (wideLimit ? 1.4 : 1.0);
    // The money traded in a minute is drawn first, around 4 million yuan, and divided by the
    // price: at 11 yuan that is about 364,000 shares. A dearer stock therefore trades fewer shares
    // for the same money.
    const double minuteAmount = std::exp(std::log(4e6) + 0.9 * Normal(Hash({info.key, 8})));
    info.minuteVolume = minuteAmount / info.basePrice;
    // A typical day turns over 0.3 to 3 % of the float; P/E 6 to 60 and P/B
    // 0.6 to 6 at the base price.
    const double dayTurnover = 0.003 + 0.027 * Unit(Hash({info.key, 17}));
    // Worked back from the volume: a turnover of 1 % makes the float 100 times a typical day's
    // shares, rounded to whole hundreds. The total is then 1 to 2.5 times the float.
    info.floatShares = std::round(info.minuteVolume * kTradingMinutes / dayTurnover / 100) * 100;
    info.totalShares =
        std::round(info.floatShares * (1 + 1.5 * Unit(Hash({info.key, 18}))) / 100) * 100;
    info.earnings = info.basePrice / (6 + 54 * Unit(Hash({info.key, 19})));
    info.bookValue = info.basePrice / (0.6 + 5.4 * Unit(Hash({info.key, 20})));
    // size() is the position the stock is about to take, so this has to come before push_back; it
    // also needs info.code before info is moved from.
    byCode_.emplace(info.code, static_cast<int>(stocks_.size()));
    stocks_.push_back(std::move(info));
}

int StockUniverse::IndexOf(std::string_view code) const {
    const auto found = byCode_.find(std::string(code));
    return found == byCode_.end() ? -1 : found->second;
}

// Points into stocks_, which does not change after construction, so the pointer holds as long as
// the universe does; null for an unknown code.
const StockInfo* StockUniverse::Find(std::string_view code) const {
    const int index = IndexOf(code);
    return index < 0 ? nullptr : &stocks_[static_cast<std::size_t>(index)];
}

const StockInfo* StockUniverse::FindBySecid(std::string_view secid) const {
    // "1.600000" becomes sh600000 and "0.000001" becomes sz000001; any other prefix finds nothing.
    const char* market = secid.starts_with("1.") ? "sh" : secid.starts_with("0.") ? "sz" : nullptr;
    if (market == nullptr) return nullptr;
    return Find(market + std::string(secid.substr(2)));
}

std::string DirectoryText(const StockUniverse& universe) {
    return DirectoryText(universe.Stocks());
}

std::string DirectoryText(const std::vector<StockInfo>& stocks) {
    std::string text;
    text.reserve(stocks.size() * 32);
    for (const StockInfo& stock : stocks) {
        std::string code = stock.code;
        // Only the code is raised to upper case. The name and industry are GBK, whose second bytes
        // can equal ASCII letters, so they are copied untouched.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        text += code + '\t' + stock.name + '\t' + stock.industry + "\t\r\n";
    }
    return text;
}
