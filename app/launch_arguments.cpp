/*
 * Tells from the first argument that is no switch whether the launcher started the program.
 */
#include "app/launch_arguments.h"

bool StartedByLauncher(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // An empty argument is not skipped: it ends the search with false.
        if (!argument.empty() && (argument.front() == '/' || argument.front() == '-')) continue;
        return argument.find("runmain") != std::string::npos;
    }
    return false;
}
