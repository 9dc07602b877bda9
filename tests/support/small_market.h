#pragma once
// A directory of four stocks for the main-force tests. The Shanghai index
// comes first, so a figure of 000001 has to pass it by to reach sz000001.
#include <map>
#include <string>
#include <utility>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"

inline void LoadSmallMarket(StockDirectory& directory) {
    TempFolder folder;
    directory.Load(folder.Write("gpid.dat", "sh000001\t" + Gbk("上证指数") +
                                                "\r\n"
                                                "sz000001\t" +
                                                Gbk("平安银行") +
                                                "\r\n"
                                                "sh600000\t" +
                                                Gbk("浦发银行") +
                                                "\r\n"
                                                "sz300750\t" +
                                                Gbk("宁德时代") + "\r\n"));
}

// Code to main-force text of every entry that has one.
inline std::map<std::string, std::string> MainForceFigures(const StockDirectory& directory) {
    std::map<std::string, std::string> figures;
    for (int i = 0; i < directory.Count(); ++i) {
        const DirectoryEntry& entry = directory.EntryAt(i);
        std::string net = directory.MainForceNet(entry);
        if (!net.empty()) figures[entry.code] = std::move(net);
    }
    return figures;
}
