// storygame: the game's executable (see AppOptions::Usage for the command line).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/storygame/AppOptions.h"
#include "app/storygame/StoryGameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = storygame::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "storygame: %s\n\n%s", error.c_str(),
                     storygame::AppOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(storygame::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The browser runs the frames after main returns, so the game outlives it.
    static std::unique_ptr<storygame::StoryGameApp> app;
    app = std::make_unique<storygame::StoryGameApp>(std::move(*options));
    return app->RunInBrowser();
#else
    storygame::StoryGameApp app(std::move(*options));
    return app.Run();
#endif
}
