// vorda-levels: the command-line tool for season files. Each command lives in its own file pair
// and is listed in the table below.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CheckCommand.h"
#include "ConvertCommand.h"
#include "DailyCommand.h"
#include "DecodeCommand.h"
#include "EncodeCommand.h"
#include "GenerateCommand.h"
#include "ImportCommand.h"
#include "RenderCommand.h"
#include "ShowCommand.h"
#include "SolveCommand.h"
#include "ToolCommand.h"

namespace {

// The help text lists the commands in this order, and main finds them by exact name. A new command
// needs its header included above and a row here.
const ToolCommand COMMANDS[] = {
    {"show", "FILE [--level N]", runShow},
    {"decode", "FILE OUT", runDecode},
    {"encode", "FILE OUT", runEncode},
    {"check", "FILE", runCheck},
    {"solve", "FILE [--level N] [--cap N] [--budget N]", runSolve},
    {"convert", "--first A --last B --out FILE [--plain]", runConvert},
    {"render", "FILE --out SHEET.png [--columns N] [--scale S]", runRender},
    {"generate", "--out DIR [--seed N] [--season S] [--levels N] [--verbose]", runGenerate},
    {"import", "TEXT_FILE SEASON_FILE", runImport},
    {"daily", "DATE [--kinds LIST | --cleared N] [--out FILE] [--verbose]", runDaily},
};

// The caller picks the stream: help that was asked for goes to standard output, help after a
// mistake to standard error.
void printUsage(std::ostream& to) {
    to << "usage: vorda-levels COMMAND ARGS...\n";
    for (const ToolCommand& command : COMMANDS) to << "  vorda-levels " << command.name << " " << command.usage << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(std::cerr);
        return EXIT_STATUS_USAGE;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return EXIT_STATUS_OK;
    }
    for (const ToolCommand& command : COMMANDS) {
        if (name != command.name) continue;
        // The command's own arguments start after the program and command names; with none, both
        // pointers are equal and the list is empty.
        const std::vector<std::string> args(argv + 2, argv + argc);
        // Both streams are held in memory, since whether the output may be shown is known only
        // from the status.
        std::ostringstream out;
        std::ostringstream err;
        const int status = command.run(args, out, err);
        // Messages are passed on whatever the status, so a command that succeeds can still warn.
        // Splitting them into lines puts the program name before each one.
        if (!err.str().empty()) {
            std::istringstream lines(err.str());
            for (std::string line; std::getline(lines, line);) std::cerr << "vorda-levels: " << line << "\n";
        }
        if (status == EXIT_STATUS_OK) {
            std::cout << out.str();
            // Flushing before the test brings out a write error, such as a full disk, while the
            // exit status can still report it.
            std::cout.flush();
            if (!std::cout) {
                std::cerr << "vorda-levels: cannot write to standard output\n";
                return EXIT_STATUS_FAILURE;
            }
        }
        // With any other status the collected output is dropped here.
        return status;
    }
    std::cerr << "vorda-levels: unknown command \"" << name << "\"\n";
    printUsage(std::cerr);
    return EXIT_STATUS_USAGE;
}
