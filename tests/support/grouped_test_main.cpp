#include "grouped_test_main.h"
#include "window/scene_graph_setup.h"
#include "core/async/clock.h"
#include "presentation/widgets/app_clock.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace vsn::testing {
namespace {

std::map<std::string, TestMain>& registry()
{
    static std::map<std::string, TestMain> tests;
    return tests;
}

std::string stem(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

bool registerTestMain(const char* sourceFile, TestMain main)
{
    const std::string name = stem(sourceFile);
    if (!registry().emplace(name, main).second) {
        std::fprintf(stderr, "two tests are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

int runRegisteredTest(int argc, char** argv)
{
    // Windows are drawn as the app draws them (before the test makes its application
    // object). A benchmark sets up each of its windows itself: its baseline keeps Qt's defaults.
    if (!qEnvironmentVariableIsSet("VSN_BENCHMARK")) SceneGraphSetup::useForEveryWindow();
    const std::string self = argc > 0 ? argv[0] : std::string();
    // Started through a link named after the test: run it with the arguments as given.
    if (const auto it = registry().find(stem(self)); it != registry().end())
        return it->second(argc, argv);
    if (argc >= 2) {
        if (const auto it = registry().find(argv[1]); it != registry().end()) {
            // argv[0] becomes the test's own name, so the application name (and
            // with it every settings and data path) is what a program of its own had.
            std::string program = folderOf(self) + it->first;
            std::vector<char*> args{program.data()};
            for (int i = 2; i < argc; ++i)
                args.push_back(argv[i]);
            args.push_back(nullptr);
            return it->second(int(args.size()) - 1, args.data());
        }
    }
    std::fprintf(stderr, "usage: %s <test> [QTest arguments]\ntests:\n", self.c_str());
    for (const auto& [name, main] : registry())
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

} // namespace vsn::testing

int main(int argc, char** argv)
{
    // A page a test builds with no root and no clock of its own runs on real time; a stage's
    // root, and a fake clock served after it, come before this one.
    AppClock realTime(Clock::system());
    return vsn::testing::runRegisteredTest(argc, argv);
}
