#pragma once
// The files a trading day leaves for the analysis tools, in the quote
// service's line form (GBK), stocks in the order of the market's gpid.dat:
// the minute collector's monitoring file and the daily snapshot.
//
// The collector keeps the day and writes it at the close as one file, stock by
// stock, each stock's 242 minutes in order: the minute library reads a file
// with a cursor that never goes back, so a file written minute by minute (or
// one file per session) would fill the first minute (or session) only.
#include <string>
#include <vector>

#include "recording/monitoring_files.h"
#include "tools/market/price_model.h"

// "股票监测列表_" + date + ".txt".
std::string SnapshotFileName(const std::string& date);

// The whole market's day named by date ("YYYYMMDD"; a weekend gives the
// Friday before, as the service would) into folder, created when missing, as
// MonitoringFileName(date): every stock's quote line of every minute label,
// stamped inside its minute. Streamed through a temporary file; compressed,
// the name ends in kCompressedSuffix (as the recorder keeps a finished day).
// codes: the stocks to write, in this order (codes the market lacks are left
// out); none: the whole market. Returns "" or what went wrong.
std::string WriteMonitoringDay(const PriceModel& model, const std::string& folder,
                               const std::string& date, bool compressed = false,
                               const std::vector<std::string>& codes = {});
// Every stock's quote at that day's close, one line each, as the snapshot
// command stores the service's answers.
std::string WriteSnapshotDay(const PriceModel& model, const std::string& folder,
                             const std::string& date);
