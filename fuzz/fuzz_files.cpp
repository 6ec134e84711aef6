/*
 * Builds container files in memory for the workbook fuzz targets and puts input bytes on disk.
 * StoredZip and Ole2File each return a finished zip or OLE2 image as a string. TemporaryFile
 * writes bytes to a uniquely named file under the temporary folder and deletes that file when the
 * object is destroyed, so Path() is valid only while the object lives.
 */
#include "fuzz_files.h"

#include <gsf/gsf.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "workbook/gsf_ready.h"
#include "zip_archive/zip_archive.h"

namespace hydro::fuzz {

std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<zip::Entry> entries;
  for (const auto& [name, content] : members) {
    // CRC-32 seeded with 0 over the exact content, so the checksum stored for each member matches
    // its bytes.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size()));
    entries.push_back({name, 0, crc, static_cast<std::uint32_t>(content.size()), content});
  }
  return zip::Archive(entries);
}

std::string Ole2File(const std::string& streamName, std::string_view stream) {
  EnsureGsf();
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* ole = gsf_outfile_msole_new(memory);
  // The child stream is closed and released before the outfile is closed, and the outfile before
  // the memory bytes are read, so the compound file is complete when it is copied out.
  GsfOutput* child = gsf_outfile_new_child(ole, streamName.c_str(), FALSE);
  gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
  gsf_output_close(child);
  g_object_unref(child);
  gsf_output_close(GSF_OUTPUT(ole));
  g_object_unref(ole);
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
  std::string out(reinterpret_cast<const char*>(bytes), gsf_output_size(memory));
  g_object_unref(memory);
  return out;
}

TemporaryFile::TemporaryFile(std::string_view bytes, std::string_view suffix) {
  std::string pattern = (std::filesystem::temp_directory_path() / "hydro-fuzz-XXXXXX").string();
  pattern += suffix;
  // mkstemps fills in the six X's and keeps the last suffix.size() characters, so a ".csv" suffix
  // survives in the name.
  const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("mkstemp");
  path_ = pattern;
  std::size_t done = 0;
  // write may write only part of the bytes, so it loops until all are out, stopping on an error or
  // a zero-byte write.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

TemporaryFile::~TemporaryFile() {
  unlink(path_.c_str());
}

}  // namespace hydro::fuzz
