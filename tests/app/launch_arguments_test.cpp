/*
 * Table test of StartedByLauncher: the first argument that begins with neither a dash nor a slash
 * decides, and it must contain runmain in lower case.
 */
#include "app/launch_arguments.h"

#include <gtest/gtest.h>

TEST(LaunchArgumentsTest, FirstPlainArgumentMustContainRunmain) {
    struct Case {
        std::vector<std::string> arguments;
        bool started;
    };
    const Case cases[] = {
        {{"runmain"}, true},
        {{"xxrunmainyy"}, true},
        {{"-v", "/x", "runmain"}, true},
        {{}, false},
        {{"-runmain"}, false},
        {{"/runmain"}, false},
        {{"other", "runmain"}, false},
        {{"RUNMAIN"}, false},
        {{""}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets keep an empty argument visible in the failure message.
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        EXPECT_EQ(StartedByLauncher(c.arguments), c.started) << shown;
    }
}
