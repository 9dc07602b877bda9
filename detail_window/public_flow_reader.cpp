/*
 * Reads inflow and outflow by order size from the JSON of two services into a MoneyFlow. Each
 * service has its own checks of the answer's outer form and its own table of member names;
 * ReadSizes then does the same work for both.
 */
#include "detail_window/public_flow_reader.h"

#include "common/east_money.h"
#include "common/json_answer.h"

namespace {

using Json = nlohmann::json;

// Each order size's inflow and outflow members, from super-large to small.
struct SizeMembers {
    const char* in;
    const char* out;
};
// A row's index is the order size, so both tables must keep the order of MoneyFlow's enum.
constexpr SizeMembers kEastMoney[] = {
    {"f138", "f139"}, {"f141", "f142"}, {"f144", "f145"}, {"f147", "f148"}};
constexpr SizeMembers kSina[] = {
    {"r0_in", "r0_out"}, {"r1_in", "r1_out"}, {"r2_in", "r2_out"}, {"r3_in", "r3_out"}};

// All eight figures, or NoData when one is missing or no number.
ServiceAnswer ReadSizes(const Json& data, const SizeMembers (&members)[4], MoneyFlow& flow) {
    // Collected aside, so a figure missing halfway leaves the caller's flow untouched.
    MoneyFlow read{};
    for (std::size_t size = 0; size < 4; ++size) {
        const Json* in = Member(data, members[size].in);
        const Json* out = Member(data, members[size].out);
        const auto inflow = in ? JsonNumber(*in) : std::nullopt;
        const auto outflow = out ? JsonNumber(*out) : std::nullopt;
        if (!inflow || !outflow) return ServiceAnswer::NoData;
        // Size 2, for example, fills kMediumIn (2) and kMediumOut (6).
        read.amounts[MoneyFlow::kSuperLargeIn + size] = *inflow;
        read.amounts[MoneyFlow::kSuperLargeOut + size] = *outflow;
    }
    flow = read;
    return ServiceAnswer::Read;
}

ServiceAnswer ReadEastMoney(const std::string& answer, const std::string& code, MoneyFlow& flow) {
    // data will point into json, so json has to live until the figures are read.
    const Json json = ParseAnswer(answer);
    const Json* data = nullptr;
    const ServiceAnswer opened = OpenEastMoneyAnswer(json, code, "f57", data);
    if (opened != ServiceAnswer::Read) return opened;
    return ReadSizes(*data, kEastMoney, flow);
}

ServiceAnswer ReadSina(const std::string& answer, MoneyFlow& flow) {
    const Json json = ParseAnswer(answer);
    // Tested before the object check, which would make null Unreadable instead of NoData.
    if (json.is_null()) return ServiceAnswer::NoData;
    if (!json.is_object()) return ServiceAnswer::Unreadable;
    return ReadSizes(json, kSina, flow);
}

}  // namespace

ServiceAnswer ReadEastMoneyFlow(const std::string& answer, const std::string& code,
                                MoneyFlow& flow) {
    return ReadWithoutThrowing([&] { return ReadEastMoney(answer, code, flow); });
}

ServiceAnswer ReadSinaFlow(const std::string& answer, MoneyFlow& flow) {
    return ReadWithoutThrowing([&] { return ReadSina(answer, flow); });
}
