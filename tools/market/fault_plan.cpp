/*
 * Keeps one current fault behind a lock, so that it can be replaced while other threads take it.
 * Set swaps the whole fault, and Take hands out a copy while the path and the count allow it.
 * GarbageText depends on its arguments alone, so the same size and seed give the same bytes.
 */
#include "tools/market/fault_plan.h"

#include "tools/market/market_random.h"

std::optional<FaultKind> FaultKindNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, FaultKind> kNames[] = {
        {"none", FaultKind::kNone},       {"silent", FaultKind::kSilent},
        {"drip", FaultKind::kDrip},       {"cut", FaultKind::kCut},
        {"404", FaultKind::kNotFound},    {"500", FaultKind::kServerError},
        {"empty", FaultKind::kEmpty},     {"garbage", FaultKind::kGarbage},
        {"endless", FaultKind::kEndless},
    };
    for (const auto& [text, kind] : kNames) {
        if (text == name) return kind;
    }
    return std::nullopt;
}

void FaultPlan::Set(const Fault& fault) {
    std::lock_guard lock(lock_);
    fault_ = fault;
}

Fault FaultPlan::Take(std::string_view path) {
    std::lock_guard lock(lock_);
    if (fault_.kind == FaultKind::kNone || fault_.count == 0 ||
        !path.starts_with(fault_.pathPrefix))
        return {};
    // Only a positive count runs down: with 2, two matching requests get the fault and the third
    // finds 0. The default -1 stays as it is.
    if (fault_.count > 0) --fault_.count;
    return fault_;
}

std::string GarbageText(std::size_t size, std::uint64_t seed) {
    std::string text;
    text.reserve(size + 64);
    for (std::uint64_t i = 0; text.size() < size; ++i) {
        const std::uint64_t h = Hash({seed, i});
        // 8 to 79 bytes before the line end, so the text may pass size by up to 80 bytes.
        const std::size_t length = 8 + h % 72;
        for (std::size_t j = 0; j < length; ++j)
            text.push_back(static_cast<char>(1 + Hash({h, j}) % 255));
        text += "\r\n";
    }
    return text;
}
