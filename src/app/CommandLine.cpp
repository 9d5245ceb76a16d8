/*
 * Turns the program's arguments into one call: a command's Run function, or the full-screen menus
 * when no command is named. RunCommandLine first ties each option to a field of a local argument
 * struct, then parses, which fills those structs, and last converts the bank and paper words and
 * hands the struct of the chosen command on. Help and version requests end inside the parse step,
 * and arguments that are not understood return 2 before any command has run.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "app/Commands.h"
#include "app/Program.h"
#include "console/screen/TtyTerminal.h"
#include "morva/Version.h"

namespace morva {
namespace {

constexpr const char* kDescription =
    "MORVA keeps a bank of true/false questions and a bank of multiple-choice\n"
    "questions in the current directory, prints numbered listings of them, builds\n"
    "tests with their answer keys and prints test headings. Without a command it\n"
    "runs full screen in a terminal of at least 80 x 25, driven from its menus.";

constexpr const char* kFooter =
    "The printer is the file lpt1.txt in the current directory, unless\n"
    "MORVA_PRINTER names a file or device, or a command after a '|' (for example\n"
    "MORVA_PRINTER='|lp -d office'). A printer that takes nothing for\n"
    "MORVA_PRINTER_TIMEOUT seconds (30 unless set) is not ready. What is printed\n"
    "is UTF-8 to files and commands and code page 437 to printer devices, unless\n"
    "MORVA_PRINTER_CHARSET is utf-8 or cp437.\n"
    "See morva(1) and the README for the user guide.";

// Printed only after a parse error. The --help text is built by CLI11 from the options declared
// below, so a new option has to be added here by hand as well.
constexpr const char* kUsage =
    "Usage: morva [--help] [--version]\n"
    "       morva export gift|xml|aiken [--bank tf|mc] [-o FILE]\n"
    "       morva import gift|xml|aiken FILE [--dry-run] [--substitute]\n"
    "       morva versions --bank tf|mc --codes LIST [--versions N] [--pick K]\n"
    "                      [--shuffle both|questions|choices|none] [--seed S] [--heading LINE]...\n"
    "       morva pdf -o FILE.pdf [INPUT] [--paper a4|letter]\n";

// The keys are the words typed on the command line. This map is given to the parser, which stores
// the enum value itself; kBanks is looked up only after parsing.
const std::map<std::string, exchange::Format> kFormats = {
    {"gift", exchange::Format::Gift}, {"xml", exchange::Format::MoodleXml}, {"aiken", exchange::Format::Aiken}};
const std::map<std::string, BankKind> kBanks = {{"tf", BankKind::TrueFalse}, {"mc", BankKind::MultipleChoice}};

int RunMenus() {
  if (!TtyTerminal::Available()) {
    std::fputs("morva: this program runs full screen in a terminal; start it from one.\n", stderr);
    return 2;
  }
  return RunProgram();
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  CLI::App app(kDescription, "morva");
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("morva ") + MORVA_VERSION);
  // None or one command: with none the parse succeeds and the menus start, while two are a parse
  // error.
  app.require_subcommand(0, 1);

  // The options keep references to these locals and parse writes through them, so they must live
  // until the parse is over.
  ExportArguments exportArguments;
  std::string exportBank;
  CLI::App* exportCommand = app.add_subcommand("export", "Write the banks in a learning platform's format");
  exportCommand->add_option("format", exportArguments.format, "gift, xml (Moodle XML) or aiken")
      ->required()
      ->transform(CLI::CheckedTransformer(kFormats));
  // Kept as text so that an empty string can mean the option was not given, which leaves the bank
  // field unset for both banks.
  exportCommand->add_option("--bank", exportBank, "tf or mc: only that bank (both unless given)")
      ->check(CLI::IsMember({"tf", "mc"}));
  exportCommand->add_option("-o,--output", exportArguments.output, "the file to write (standard output unless given)");

  ImportArguments importArguments;
  CLI::App* importCommand = app.add_subcommand("import", "Add the questions of a file to the banks");
  importCommand->add_option("format", importArguments.format, "gift, xml (Moodle XML) or aiken")
      ->required()
      ->transform(CLI::CheckedTransformer(kFormats));
  // Positional arguments are filled in the order they are declared, so the format has to come
  // before the file.
  importCommand->add_option("file", importArguments.file, "the file to read")->required();
  importCommand->add_flag("--dry-run", importArguments.dryRun, "read and report, write nothing");
  importCommand->add_flag("--substitute", importArguments.substitute,
                          "put ? for a character the banks cannot hold instead of skipping the question");

  VersionsOptions versions;
  std::string versionsBank;
  CLI::App* versionsCommand =
      app.add_subcommand("versions", "Print several versions of one test, questions and choices shuffled, with one key");
  versionsCommand->add_option("--bank", versionsBank, "tf or mc")->required()->check(CLI::IsMember({"tf", "mc"}));
  // Takes one or more words up to the next option: --codes 3 9 12 --seed 5 stores three strings.
  // Ranges and "all" pass through here as plain text.
  versionsCommand->add_option("--codes", versions.codes, "question codes as the listing numbers them: 3 9 12, 3-9, all")
      ->required()
      ->expected(1, -1);
  // The range is only stated in the help text; no check is attached, so 40 gets through the parse
  // and reaches RunVersionsCommand.
  versionsCommand->add_option("--versions", versions.versions, "how many versions, 1 to 26 (2 unless given)");
  versionsCommand->add_option("--pick", versions.pick, "how many of the listed questions each version draws");
  versionsCommand->add_option("--shuffle", versions.shuffle, "both, questions, choices or none (both unless given)");
  versionsCommand->add_option("--seed", versions.seed, "the seed: the same seed gives the same versions");
  versionsCommand->add_option("--heading", versions.headings, "a heading line (up to 9, 79 characters each)")
      ->take_all();

  pdf::PdfOptions pdfOptions;
  std::string paper;
  CLI::App* pdfCommand = app.add_subcommand("pdf", "Turn printer output into a PDF");
  pdfCommand->add_option("-o,--output", pdfOptions.output, "the PDF to write")->required();
  pdfCommand->add_option("input", pdfOptions.input, "the printer output to read (standard input unless given)");
  pdfCommand->add_option("--paper", paper, "a4 or letter (/etc/papersize, else A4, unless given)")
      ->check(CLI::IsMember({"a4", "letter"}, CLI::ignore_case));

  // CLI11 derives the help and version requests from ParseError too, so they must be caught first;
  // otherwise --help would be reported as a mistake with exit code 2. For them app.exit prints the
  // text and gives 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "morva: " << e.what() << "\n" << kUsage << "See morva --help, and morva COMMAND --help.\n";
    return 2;
  }

  // A command converts to true when it was named on the command line. At most one can be, so the
  // order of these tests does not matter.
  if (*exportCommand) {
    if (!exportBank.empty()) exportArguments.bank = kBanks.at(exportBank);
    return RunExportCommand(exportArguments);
  }
  if (*importCommand) return RunImportCommand(importArguments);
  if (*versionsCommand) {
    // The lookup cannot miss: --bank is required here and the parser accepted only tf or mc, the
    // two keys of the map.
    versions.bank = kBanks.at(versionsBank);
    return RunVersionsCommand(versions);
  }
  if (*pdfCommand) {
    // Without --paper the field keeps the default of PdfOptions, so the choice of size is left to
    // the PDF command.
    if (!paper.empty()) pdfOptions.paper = pdf::ParsePaperName(paper);
    return RunPdfCommand(pdfOptions);
  }
  return RunMenus();
}

}  // namespace morva
