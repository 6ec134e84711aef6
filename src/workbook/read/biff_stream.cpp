/*
 * Opens an .xls file as an OLE2 compound file through libgsf and returns the name and all bytes of
 * its BIFF stream, trying "Workbook" before "Book". Each GObject it opens is held in a GObjectRef,
 * so every throw path releases the input, the infile and the child found so far.
 */
#include "workbook/read/biff_stream.h"

#include <gsf/gsf.h>

#include "workbook/gsf_ready.h"
#include "workbook/read/reader_errors.h"

namespace hydro {
namespace {

// Owns one GObject reference and drops it when the scope ends; a null p is left alone.
template <typename T>
struct GObjectRef {
  T* p = nullptr;
  ~GObjectRef() {
    if (p) g_object_unref(p);
  }
};

}  // namespace

std::pair<std::string, std::vector<std::uint8_t>> ReadBiffStream(const std::string& path,
                                                                 const std::string& fileName) {
  EnsureGsf();
  GError* error = nullptr;
  GObjectRef<GsfInput> input{gsf_input_stdio_new(path.c_str(), &error)};
  if (!input.p) {
    const std::string detail = error && error->message ? error->message : "";
    g_clear_error(&error);
    throw DamagedWorkbook(fileName, detail);
  }
  GObjectRef<GsfInfile> ole{gsf_infile_msole_new(input.p, &error)};
  if (!ole.p) {
    g_clear_error(&error);
    throw DamagedWorkbook(fileName, "");
  }
  std::string name = "Workbook";
  GObjectRef<GsfInput> book{gsf_infile_child_by_name(ole.p, name.c_str())};
  if (!book.p) {
    name = "Book";
    // Reusing book.p keeps the one guard, which releases whichever child was found.
    book.p = gsf_infile_child_by_name(ole.p, name.c_str());
  }
  if (!book.p) {
    // An encrypted .xlsx is an OLE2 file holding the encrypted package.
    GObjectRef<GsfInput> package{gsf_infile_child_by_name(ole.p, "EncryptedPackage")};
    // The file counts as encrypted only when no BIFF stream exists but an EncryptedPackage does;
    // any other OLE2 file is refused as no workbook.
    if (package.p) throw EncryptedWorkbook(fileName);
    throw NotAWorkbook(fileName);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(gsf_input_size(book.p)));
  // A zero-size stream skips the read and returns an empty byte vector.
  if (!bytes.empty() && !gsf_input_read(book.p, bytes.size(), bytes.data()))
    throw DamagedWorkbook(fileName, "");
  return {name, std::move(bytes)};
}

}  // namespace hydro
