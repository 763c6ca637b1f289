// storytool: checks, plays and inspects chapters without a window.
#include <cstdio>
#include <string>

#include "app/storytool/Commands.h"
#include "engine/core/Log.h"

namespace {

// Written to stderr even when help is asked for, so stdout carries results only. The text is kept
// by hand apart from the dispatch in main, so a new command has to be added in both places.
void Usage() {
    std::fputs(
        "usage: storytool COMMAND [options]\n"
        "  validate [--content DIR] PATH...   check chapter scripts (files or folders)\n"
        "  play (--content DIR | --script FILE [--chapters N] [--content DIR]) --data DIR\n"
        "       --book B --chapter C\n"
        "       [--choose LIST] [--outfit LIST] [--name TEXT] [--lang N] [--stop-after-lines K]\n"
        "       [--max-lines N] [--state] [--restore-only] [--clock TIME] [--every-frame]\n"
        "                                       run a chapter headless and print what it shows\n"
        "                                       (`storytool play` alone explains each option)\n"
        "  prefs --data DIR                     print every stored preference (changes nothing;\n"
        "                                       runs beside the game)\n"
        "  prefs --data DIR [--set KEY int|float|text VALUE]... [--delete KEY]...\n"
        "                                       change the player's data for a test (not while\n"
        "                                       the game has the folder)\n"
        "  notifications --data DIR             the reminders scheduled on the player's device\n"
        "  publish FOLDER RULES OUT [VERSION] [--sign KEY] [--files]\n"
        "                                       write the remote asset catalogue of a content\n"
        "                                       folder; --sign also writes OUT.sig with the\n"
        "                                       private key, --files copies the listed files\n"
        "                                       beside OUT (a folder a web server can serve)\n"
        "  keygen PRIVATE PUBLIC                make a key pair that signs the catalogue\n"
        "  orders --data DIR                    the store's orders: order, product, state,\n"
        "                                       granted (changes nothing; runs beside the game)\n"
        "  coverage (--content DIR [--book B [--chapter C]] | --script FILE) [--data DIR]\n"
        "           [--max-states N]            every choice, reply, outfit and flag path of a\n"
        "                                       chapter: each row no path reaches (PATH:ROW:\n"
        "                                       warning: never reached), each ending, each place\n"
        "                                       a path stops, the number of paths (a loop taken\n"
        "                                       once); exit 1 when a row is never reached or a\n"
        "                                       path stops. --data: the stored flags and outfits\n"
        "                                       of earlier chapters; without it, each possibility\n"
        "  stats (--content DIR [--book B [--chapter C]] | --script FILE)\n"
        "                                       per chapter: lines, words, choices, premium\n"
        "                                       prices, the cheapest and dearest path in gems,\n"
        "                                       the characters and pictures used\n",
        stderr);
}

}  // namespace

namespace storytool {
// Declared by hand, so the signature and namespace must match the definition in the file named
// beside it. If the parameter list changes there, this line still compiles and the mismatch shows
// up only when linking.
int Publish(const Args& args);  // PublishCommand.cpp
int Orders(const Args& args);   // OrdersCommand.cpp
}  // namespace storytool

// Picks the command by its name, hands it the remaining arguments and returns its result as the
// exit code of the process. Validate and Stats return 0 for a good run, 1 for problems in the
// content and 2 for wrong usage; main uses 2 in the same sense.
int main(int argc, char** argv) {
    // The first entry of argv is the program itself, so fewer than two means that no command was
    // given. This has to be tested before argv[1] is read and before the range from argv + 2 is
    // formed, which would start past its own end.
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::string command = argv[1];
    // Leaves out the program and the command: "storytool stats --script a.json" gives argc 4 and
    // passes on "--script" and "a.json". A command without options gets an empty list.
    storytool::Args args(argv + 2, argv + argc);
    // Results go to stdout. The game's warnings and errors go to stderr, so a store
    // problem (a damaged file moved aside, data kept only in memory) is never silent.
    engine::SetConsoleLogLevel(engine::LogLevel::Warning);
    // Names are compared whole and with case, and each match returns at once, so the order of
    // these tests does not matter.
    if (command == "validate") return storytool::Validate(args);
    if (command == "prefs") return storytool::Prefs(args);
    if (command == "play") return storytool::Play(args);
    if (command == "publish") return storytool::Publish(args);
    if (command == "keygen") return storytool::Keygen(args);
    if (command == "orders") return storytool::Orders(args);
    if (command == "notifications") return storytool::Notifications(args);
    if (command == "coverage") return storytool::Coverage(args);
    if (command == "stats") return storytool::Stats(args);
    // Help that was asked for is a success and returns 0; the same text after a mistake comes with
    // 2.
    if (command == "--help" || command == "help") {
        Usage();
        return 0;
    }
    // Names the word that was not understood before the long usage text, so a typing mistake can
    // be told from a call without a command.
    std::fprintf(stderr, "storytool: unknown command \"%s\"\n", command.c_str());
    Usage();
    return 2;
}
