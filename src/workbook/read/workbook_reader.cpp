#include "workbook/read/workbook_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <orcus/format_detection.hpp>

#include "workbook/read/package_cell_facts.h"
#include "workbook/read/package_reader.h"
#include "workbook/read/package_xml.h"
#include "workbook/read/reader_errors.h"
#include "workbook/read/xls_reader.h"
#include "workbook/read/zip_package.h"

namespace hydro {
namespace {

constexpr unsigned char kOle2Magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, or only its first bytes when limit is given.
std::string ReadBytes(const std::string& fileName, std::size_t limit = SIZE_MAX) {
  struct stat info;
  if (::stat(fileName.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw WorkbookNotFound(fileName);
    throw WorkbookUnreadable(fileName, errno);
  }
  if (S_ISDIR(info.st_mode)) throw WorkbookUnreadable(fileName, EISDIR);
  if (limit == SIZE_MAX && static_cast<std::uint64_t>(info.st_size) > kMaxPackageBytes)
    throw PackageTooLarge(fileName, "", kMaxPackageBytes);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) throw WorkbookUnreadable(fileName, errno);
  std::string bytes;
  char buffer[1 << 16];
  while (bytes.size() < limit) {
    const std::size_t n =
        std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()), file.get());
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  if (std::ferror(file.get())) throw WorkbookUnreadable(fileName, errno);
  return bytes;
}

// Reads one sheet with ReadOne(index); an error of a later sheet names it in
// place of "the first sheet".
template <typename ReadOne>
SheetValues ReadNamed(const std::string& name, int index, ReadOne&& readOne) {
  try {
    return readOne(index);
  } catch (const EWorkbookError& e) {
    constexpr std::string_view kFirst = "Первый лист";
    std::string message = e.Message();
    if (index == 0 || !message.starts_with(kFirst)) throw;
    message.replace(0, kFirst.size(), "Лист «" + name + "»");
    throw EWorkbookError(message, e.Detail());
  }
}

EWorkbookError TooManySheets(const std::string& fileName) {
  return EWorkbookError("В книге «" + fileName + "» больше " + std::to_string(kMaxWorkbookSheets) +
                        " листов: это не файл станции");
}

// Whether the file starts as a compound document (an .xls workbook).
bool IsCompoundDocument(const std::string& fileName) {
  const std::string head = ReadBytes(fileName, sizeof kOle2Magic);
  return head.size() == sizeof kOle2Magic &&
         std::memcmp(head.data(), kOle2Magic, sizeof kOle2Magic) == 0;
}

// The kind of a zip package whose every entry and XML part was checked first
// (orcus tells the kind of a package only; it parses other bytes as XML):
// .xlsx or .ods, else the file is refused as no workbook.
PackageFormat CheckedPackageFormat(const std::string& bytes, const ZipPackage& package,
                                   const std::string& fileName) {
  CheckXmlParts(package, fileName);
  orcus::format_t format = orcus::format_t::unknown;
  try {
    format = orcus::detect(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  } catch (const std::exception&) {
    format = orcus::format_t::unknown;
  }
  if (format == orcus::format_t::xlsx) return PackageFormat::kXlsx;
  if (format == orcus::format_t::ods) return PackageFormat::kOds;
  throw NotAWorkbook(fileName);
}

}  // namespace

SheetValues ReadFirstSheet(const std::string& fileName) {
  if (IsCompoundDocument(fileName)) return ReadXls(fileName, fileName);

  const std::string bytes = ReadBytes(fileName);
  // Every entry, and every XML part, is checked before a library reads any.
  if (!IsZip(bytes)) throw NotAWorkbook(fileName);
  const ZipPackage package(bytes, fileName);
  return ReadPackage(bytes, package, CheckedPackageFormat(bytes, package, fileName), fileName);
}

std::vector<NamedSheet> ReadAllSheets(const std::string& fileName) {
  std::vector<NamedSheet> sheets;
  if (IsCompoundDocument(fileName)) {
    XlsSheetFacts facts;
    sheets.push_back({{}, ReadXls(fileName, fileName, 0, &facts)});
    sheets[0].name = facts.name;
    if (facts.worksheetCount > kMaxWorkbookSheets) throw TooManySheets(fileName);
    for (int k = 1; k < facts.worksheetCount; ++k) {
      XlsSheetFacts later;
      // The name is known only once read; an error names the sheet by number.
      SheetValues values = ReadNamed("№ " + std::to_string(k + 1), k, [&](int index) {
        return ReadXls(fileName, fileName, index, &later);
      });
      sheets.push_back({later.name, std::move(values)});
    }
    return sheets;
  }

  const std::string bytes = ReadBytes(fileName);
  if (!IsZip(bytes)) throw NotAWorkbook(fileName);
  const ZipPackage package(bytes, fileName);
  const PackageFormat format = CheckedPackageFormat(bytes, package, fileName);
  const bool xlsx = format == PackageFormat::kXlsx;
  std::vector<std::string> names;
  try {
    names = xlsx ? XlsxSheetNames(package, fileName) : OdsSheetNames(package, fileName);
  } catch (const EWorkbookError&) {
    throw;
  } catch (const std::exception& e) {
    throw DamagedWorkbook(fileName, e.what());
  }
  if (names.size() > static_cast<std::size_t>(kMaxWorkbookSheets)) throw TooManySheets(fileName);
  if (names.empty()) throw WorkbookWithoutSheets(fileName);
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    SheetValues values = ReadNamed(names[k], k, [&](int index) {
      return ReadPackage(bytes, package, format, fileName, index);
    });
    sheets.push_back({names[k], std::move(values)});
  }
  return sheets;
}

}  // namespace hydro
