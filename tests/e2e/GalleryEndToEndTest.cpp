// Runs the real storygame binary headless on the widget gallery with a scripted
// input file, then checks its exit status, what it logged, and that the screenshots
// changed exactly where the script changed a widget. The screenshots stay in
// build/e2e-screenshots/gallery/ for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using RunResult = testsupport::CommandResult;
using testsupport::Quote;

// Runs within one test share the scratch folder and its data, while another test starts with a new
// one. Paths are worked out once in SetUp, and the tests differ in the arguments they hand to Run.
class GalleryEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* build = std::getenv("STORYGAME_BUILD");
        const char* source = std::getenv("STORYGAME_SOURCE");
        // Both variables are required: the build folder leads to the binary and the screenshots,
        // the source folder to the gallery script.
        if (!build || !source) GTEST_SKIP() << "run through ctest (STORYGAME_BUILD is not set)";
        binary = fs::path(build) / "app/storygame/storygame";
        sourceDir = source;
        ASSERT_TRUE(fs::exists(binary)) << binary;
        shots = fs::path(build) / "e2e-screenshots/gallery";
    }
    // Runs the game with these arguments after the common ones; stdout and stderr
    // together in `output`.
    RunResult Run(const std::string& args) const {
        // The args are appended unquoted so the shell can split them into flags and values. A
        // caller that passes a path therefore has to quote it itself.
        return testsupport::RunCommand(Quote(binary.string()) + " --headless --data " +
                                       Quote((scratch / "data").string()) + " " + args + " 2>&1");
    }
    fs::path WriteScript(const std::string& name, const std::string& text) const {
        return scratch.Write(name, text);
    }

    enginetest::TempFolder scratch;
    fs::path binary, sourceDir, shots;
};

// A screenshot loaded as RGBA.
class Picture {
  public:
    // A file that cannot be loaded leaves the surface null instead of throwing. Check Valid before
    // Width, Height or At, which use the surface without testing it.
    explicit Picture(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return;
        // Converting to RGBA32 fixes the bytes in memory as red, green, blue, alpha, whatever
        // format the file had, and At relies on those 4 bytes per pixel. The result is a new
        // surface, so the loaded one is freed right after.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    // The destructor frees the surface, so a copy would free the same one twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Valid() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    // Rows are stepped by the pitch, since SDL may pad them beyond width times 4. With a pitch of
    // 4320, pixel (10, 2) starts at byte 2 * 4320 + 10 * 4 = 8680. There is no range check, so the
    // caller must stay inside the picture.
    const uint8_t* At(int x, int y) const {
        return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }

  private:
    SDL_Surface* surface = nullptr;
};

// The share of pixels inside a rect (pixels, top-left origin) that differ visibly.
double ChangedShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int changed = 0, total = 0;
    // The right and bottom edges are exclusive, so a rect from 80 to 1000 covers 920 columns. The
    // total is counted in the inner loop's step, once per pixel.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            // The three colour differences are added and alpha is ignored. A shift of 10 in each
            // channel gives 30 and does not count; 31 does. This keeps slight blending differences
            // out of the share.
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30)
                ++changed;
        }
    // An empty rect gives 0 instead of a division by zero.
    return total ? static_cast<double>(changed) / total : 0;
}

// Screen regions (pixels from the top-left of the 1080 x 1920 frame) of the widgets
// the script changes; the script's "expect ... y" lines pin these positions.
struct Region {
    // The name goes into the failure messages, so it should read well after "should change the".
    const char* name;
    int x0, y0, x1, y1;
};
constexpr Region kHeader{"header", 0, 0, 1080, 140};
constexpr Region kTapCount{"tap count label", 80, 468, 1000, 512};
constexpr Region kPages{"story pages", 80, 1048, 1000, 1348};
constexpr Region kField{"name field", 80, 792, 1000, 888};
constexpr Region kToggleAndSlider{"slider and toggle", 80, 622, 1000, 778};

double Changed(const Picture& a, const Picture& b, const Region& r) {
    return ChangedShare(a, b, r.x0, r.y0, r.x1, r.y1);
}

TEST_F(GalleryEndToEndTest, ScriptedPlayThroughChangesTheWidgetsItTouches) {
    // Old pictures are removed first, so those loaded below can only come from this run. The
    // folder itself is left for the game to create.
    fs::remove_all(shots);
    fs::path script = sourceDir / "tests/e2e/gallery.input";
    RunResult run = Run("--scene gallery --input '" + script.string() + "' --screenshot-dir '" +
                        shots.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(
                  "Input script: line 11: Canvas/Buttons/TapCount text is \"Tapped 1 time(s)\""),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(scratch / "data/prefs.db"))
        << "the preference store lives in the data folder";
    EXPECT_TRUE(fs::exists(scratch / "data/storygame.log")) << "the log is kept in the data folder";

    Picture start(shots / "01-start.png"), tapped(shots / "02-tapped.png"),
        paged(shots / "03-paged.png"), typed(shots / "04-typed.png"),
        controls(shots / "05-controls.png");
    for (const Picture* p : {&start, &tapped, &paged, &typed, &controls}) {
        // This must be fatal, because the size checks and the comparisons read the surface. The
        // size check matters as well: the regions are fixed pixel positions in a frame of 1080 x
        // 1920.
        ASSERT_TRUE(p->Valid());
        EXPECT_EQ(p->Width(), 1080);
        EXPECT_EQ(p->Height(), 1920);
    }
    // The pictures are held by reference and must outlive the table; the regions are small and
    // copied.
    struct Step {
        const char* what;
        const Picture& before;
        const Picture& after;
        Region changed;
        Region unchanged;
    };
    // Each step starts from the picture the one before ended with, so a difference belongs to a
    // single action. The region that must stay still is one that another step changes, which would
    // expose a mix-up between widgets.
    const Step steps[] = {
        {"tapping the button", start, tapped, kTapCount, kPages},
        {"swiping the pages", tapped, paged, kPages, kTapCount},
        {"typing a name", paged, typed, kField, kPages},
        {"flipping the toggle and sliding", typed, controls, kToggleAndSlider, kField},
    };
    for (const Step& s : steps) {
        // The tap count region has 920 x 44 = 40480 pixels, so more than 202 of them must change.
        EXPECT_GT(Changed(s.before, s.after, s.changed), 0.005)
            << s.what << " should change the " << s.changed.name;
        EXPECT_LT(Changed(s.before, s.after, s.unchanged), 0.0005)
            << s.what << " should leave the " << s.unchanged.name;
        // The header has 151200 pixels, so at most 75 may differ, which tolerates stray pixels but
        // not a redrawn label.
        EXPECT_LT(Changed(s.before, s.after, kHeader), 0.0005)
            << s.what << " should leave the header";
    }
}

TEST_F(GalleryEndToEndTest, BadScriptsAndScenesFailWithAClearMessage) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    // A script that fails ends with status 1 and names its line, with comment lines counted. The
    // last case ends with 0 although its third line names a widget that does not exist, because
    // quit stops the script before that line is reached.
    const Case cases[] = {
        {"frames 1\njump 3\n", 1, "line 2: unknown command \"jump\""},
        {"# a comment\ntap Canvas/Nowhere\n", 1, "line 2: no widget at Canvas/Nowhere"},
        {"expect Canvas/Buttons/TapCount text Tapped 9 time(s)\n", 1,
         "line 1: expected Canvas/Buttons/TapCount text to be \"Tapped 9 time(s)\", it is \"Not "
         "tapped yet\""},
        {"wait soon\n", 1, "line 1: wait needs a number of seconds"},
        {"frames 2\nquit\nexpect Canvas/Nowhere text x\n", 0, "Game closed"},
    };
    // The same file name is rewritten for each case. The checks are not fatal, so one wrong
    // message does not hide the cases after it.
    for (const Case& c : cases) {
        fs::path file = WriteScript("case.input", c.script);
        RunResult run = Run("--scene gallery --input '" + file.string() + "'");
        EXPECT_EQ(run.status, c.status) << c.script << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.script << run.output;
    }
    // Mistakes on the command line end with status 2, which sets them apart from the 1 of a
    // failing script.
    RunResult unknown = Run("--scene Nowhere --frames 1");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("Unknown scene \"Nowhere\" (scenes: "), std::string::npos)
        << unknown.output;
    RunResult badFlag = Run("--frames many");
    EXPECT_EQ(badFlag.status, 2);
    EXPECT_NE(badFlag.output.find("--frames needs a positive whole number"), std::string::npos)
        << badFlag.output;
}

TEST_F(GalleryEndToEndTest, FramesFlagEndsTheRunAndHelpListsTheFlags) {
    // No input script is given, so the frame count alone has to end this run.
    RunResult frames = Run("--scene gallery --frames 5");
    EXPECT_EQ(frames.status, 0) << frames.output;
    RunResult help = Run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--scene", "--input", "--screenshot-dir", "--data",
                             "--content", "--frames"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

}  // namespace
