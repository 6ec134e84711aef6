// Makes the seed inputs of the workbook fuzz targets from workbook files:
//   workbook_fuzz_seeds OUTDIR FILE...
// writes OUTDIR/{xlsx,ods,xls}/NAME.N, each the whole file and each part that
// a target wraps itself (see workbook_fuzz.h), behind its first byte.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tables/errors.h"
#include "workbook/read/biff_stream.h"
#include "workbook/read/zip_package.h"
#include "workbook_fuzz.h"

namespace {

using hydro::fuzz::Part;

void Write(const std::filesystem::path& dir, const std::string& name, Part part,
           std::string_view bytes) {
  std::filesystem::create_directories(dir);
  // The file is named NAME.N, with N the part number. The part's value is written as the first
  // byte, which FileFor maps back to the same part through mod 4.
  std::ofstream out(dir / (name + "." + std::to_string(static_cast<int>(part))), std::ios::binary);
  out << static_cast<char>(part) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: workbook_fuzz_seeds OUTDIR FILE...\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    const std::string name = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    try {
      if (hydro::IsZip(bytes)) {
        // The package is parsed before anything is written, so a zip the package reader refuses
        // gets no seed at all.
        const hydro::ZipPackage package(bytes, name);
        // A content.xml member marks an OpenDocument package; any other zip is treated as xlsx.
        const bool ods = package.Has("content.xml");
        const std::filesystem::path dir = out / (ods ? "ods" : "xlsx");
        Write(dir, name, Part::kFile, bytes);
        // Row p holds the ods and the xlsx member name for Part p + 1. The ods name for shared
        // strings is empty.
        const char* parts[][2] = {{"content.xml", "xl/worksheets/sheet1.xml"},
                                  {"styles.xml", "xl/styles.xml"},
                                  {"", "xl/sharedStrings.xml"}};
        for (int p = 0; p < 3; ++p) {
          // A seed is written only for a member the package returns.
          if (auto member = package.Member(parts[p][ods ? 0 : 1]))
            Write(dir, name, static_cast<Part>(p + 1), *member);
        }
      } else {
        // The whole file is written before the BIFF stream is read, so it remains a seed even if
        // that read throws.
        Write(out / "xls", name, Part::kFile, bytes);
        // Only the stream's bytes become the kSheet seed; FileFor wraps them again in an OLE2 file
        // under the name Workbook.
        const auto [streamName, stream] = hydro::ReadBiffStream(path.string(), name);
        Write(out / "xls", name, Part::kSheet,
              std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size()));
      }
    } catch (const hydro::Exception& e) {
      // A file that fails is reported and skipped, and the exit status stays 0.
      std::cerr << name << ": " << e.what() << "\n";
    }
  }
  return 0;
}
