#pragma once

// Helpers of the workbook fuzz targets: inputs wrapped into the containers the
// readers expect, so that mutations reach the XML and BIFF parsers instead of
// dying at a checksum.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hydro::fuzz {

// A zip package with every member stored uncompressed, CRCs right.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members);

// An OLE2 compound file holding one stream.
std::string Ole2File(const std::string& streamName, std::string_view stream);

// A file under the temporary folder holding bytes, its name ending in
// `suffix` (".csv"); removed when destroyed.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view bytes, std::string_view suffix = {});
  ~TemporaryFile();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace hydro::fuzz
