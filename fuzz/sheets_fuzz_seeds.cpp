// Makes the seed inputs of the station-file, family and day-profile targets
// from workbooks and .csv files:
//   sheets_fuzz_seeds OUTDIR FILE...
// writes OUTDIR/NAME: a workbook's sheets in the text form of sheets_fuzz.h
// (read in this process: the files are our own examples), a .csv file's
// bytes behind "CSV\n".
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "sheets_fuzz.h"
#include "tables/errors.h"
#include "workbook/read/workbook_reader.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sheets_fuzz_seeds OUTDIR FILE...\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    std::ofstream seed(out / path.filename(), std::ios::binary);
    try {
      if (path.extension() == ".csv") {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        seed << "CSV\n" << bytes.str();
      } else {
        seed << hydro::fuzz::SheetsText(hydro::ReadAllSheets(path.string()));
      }
    } catch (const hydro::Exception& e) {
      std::cerr << path.filename().string() << ": " << e.what() << "\n";
    }
  }
  return 0;
}
