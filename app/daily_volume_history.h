#pragma once
// Where the figures' daily volumes come from in qvmain: the daily price
// history of the drawn charts (the bars kept in data/kline/, the tail from the
// history services in their turn at the shared gate), for the codes the poll
// follows.
#include "quotes/daily_volume_loader.h"

class QuoteManager;

// quotes outlives the loader made with these settings.
DailyVolumeLoaderSettings DailyVolumeHistory(const QuoteManager& quotes);
