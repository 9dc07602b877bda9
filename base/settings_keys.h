#pragma once
// Every key of the key-line settings files, written once. A key names its
// value on the next line of its file (see SectionFile).
//
// data/config.ini (and config.ini of the program folder): the outside
// services, each with a built-in default (ServiceSetting), and the folders of
// the analysis commands.
inline constexpr const char* kQuoteServiceKey = "[QUOTE_SERVICE]";
inline constexpr const char* kQuoteRefererKey = "[QUOTE_REFERER]";
// The second quote service, which takes over while the first brings no quotes
// (an empty value: the public one).
inline constexpr const char* kQuoteFallbackKey = "[QUOTE_FALLBACK]";
inline constexpr const char* kChartServiceKey = "[CHART_SERVICE]";
inline constexpr const char* kFundFlowServiceKey = "[FUND_FLOW_SERVICE]";
inline constexpr const char* kUpdateServerKey = "[UPDATE_SERVER]";
inline constexpr const char* kSuggestionPageKey = "[SUGGESTION_PAGE]";
inline constexpr const char* kProductSiteKey = "[PRODUCT_SITE]";
// The public services a detail window asks when the settings page names no
// minute history or money-flow page: each has a fallback of its own.
inline constexpr const char* kMinuteServiceKey = "[MINUTE_SERVICE]";
inline constexpr const char* kMinuteFallbackKey = "[MINUTE_FALLBACK]";
inline constexpr const char* kMoneyFlowSourceKey = "[MONEY_FLOW_SOURCE]";
inline constexpr const char* kMoneyFlowFallbackKey = "[MONEY_FLOW_FALLBACK]";
// The public services of price history for the drawn K-line charts, asked in
// this order: East Money, Tencent, Sina.
inline constexpr const char* kKlineServiceKey = "[KLINE_SERVICE]";
inline constexpr const char* kKlineFallbackKey = "[KLINE_FALLBACK]";
inline constexpr const char* kKlineLastFallbackKey = "[KLINE_LAST_FALLBACK]";
inline constexpr const char* kMinuteSavePathKey = "[GP_MIN_SAVE_PATH]";
inline constexpr const char* kOneStockSavePathKey = "[GP_ONE_GP_SAVE_PATH]";
// The analysis dialog's date; "none" or empty: today.
inline constexpr const char* kAnalysisDateKey = "[GJFX_FILE_TIME_ID]";

// data/main.htm, the update server's settings page: the address templates of
// a stock's minute history and money-flow page.
inline constexpr const char* kMinuteHistoryTemplateKey = "[GP_DATA]";
inline constexpr const char* kMoneyFlowTemplateKey = "[GP_MONEY_DATA]";

// data/opt.ini and data/genconfig.ini: how detail windows open, and the main
// window's place.
inline constexpr const char* kDisplayOptionsKey = "[SHOW]";
inline constexpr const char* kWindowRectKey = "[RECT]";

// data/quovix.ini: the program's own options.
inline constexpr const char* kNotifyKey = "[NOTIFY]";
inline constexpr const char* kAlertSoundKey = "[ALERT_SOUND]";
inline constexpr const char* kPollSecondsKey = "[POLL_SECONDS]";
// The boss key (Qt's portable key text, "none": off) and the discreet look.
inline constexpr const char* kBossKeyKey = "[BOSS_KEY]";
inline constexpr const char* kDiscreetKey = "[DISCREET]";
// "1": every alert is silenced until the pause is lifted.
inline constexpr const char* kAlertsPausedKey = "[ALERTS_PAUSED]";
// The whole market recorded minute by minute while the exchanges trade.
inline constexpr const char* kRecordMarketKey = "[RECORD_MARKET]";
// The fees of a trade, in percent of its amount and in yuan.
inline constexpr const char* kCommissionPercentKey = "[COMMISSION_PERCENT]";
inline constexpr const char* kCommissionMinimumKey = "[COMMISSION_MINIMUM]";
inline constexpr const char* kStampDutyPercentKey = "[STAMP_DUTY_PERCENT]";
inline constexpr const char* kTransferFeePercentKey = "[TRANSFER_FEE_PERCENT]";
// The optional columns shown in the watchlist ("key|key|").
inline constexpr const char* kWatchlistColumnsKey = "[WATCHLIST_COLUMNS]";
// The optional columns shown in the stock hall ("key|key|").
inline constexpr const char* kHallColumnsKey = "[HALL_COLUMNS]";
// Whether the second quote service takes over while the first brings no
// quotes ("0": never; on unless set).
inline constexpr const char* kQuoteTakeOverKey = "[QUOTE_TAKEOVER]";

// data/ticker.ini: the ticker window "小窗": its stocks ("code,code"), place
// ("left,top,right,bottom") and ways (1 or 0).
inline constexpr const char* kTickerCodesKey = "[CODES]";
inline constexpr const char* kTickerRectKey = "[RECT]";
inline constexpr const char* kTickerCycleKey = "[CYCLE]";
inline constexpr const char* kTickerClickThroughKey = "[CLICK_THROUGH]";
inline constexpr const char* kTickerOpenKey = "[OPEN]";
