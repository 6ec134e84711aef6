// The walk: find the end-of-central-directory record, read every central
// header, compare it with its local header, then unpack each entry with zlib
// into nothing, counting bytes and the CRC-32, and stop at the first excess.
#include "workbook/read/zip_package.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_set>

#include "workbook/read/reader_errors.h"

namespace hydro {
namespace {

// Signatures and fixed sizes of the zip local header, central header and end-of-central-directory
// record.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Bits of the general-purpose flag word.
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::uint16_t kDataDescriptorFlag = 8;
// A 32-bit field of all ones means its real value sits in a zip64 record, which this reader
// refuses.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

// Little-endian: the bytes 0x50 0x4B at at give 0x4B50.
std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t U32(std::string_view b, std::size_t at) {
  return U16(b, at) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

}  // namespace

bool IsZip(std::string_view bytes) {
  return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

// bytes_ is a view of the caller's bytes, which must outlive the package because Member unpacks
// from them later.
ZipPackage::ZipPackage(std::string_view bytes, const std::string& fileName)
    : bytes_(bytes), fileName_(fileName) {
  auto damaged = [&](const std::string& why) { return DamagedWorkbook(fileName, why); };
  // The raw size is bounded before any record is read.
  if (bytes.size() > kMaxPackageBytes) throw PackageTooLarge(fileName, "", kMaxPackageBytes);

  // The end record is the last one, followed by a comment of at most 64 KiB.
  if (bytes.size() < kEndOfDirectorySize) throw damaged("нет оглавления архива zip");
  std::size_t end = std::string_view::npos;
  const std::size_t lowest = bytes.size() > kEndOfDirectorySize + kMaxCommentSize
                                 ? bytes.size() - kEndOfDirectorySize - kMaxCommentSize
                                 : 0;
  // Scans backward from the last place a 22-byte record fits down to lowest, so the hit nearest
  // the end wins; for a 100-byte file, at runs from 78 down to 0. Starting one past and
  // decrementing in the test lets at reach lowest without wrapping.
  for (std::size_t at = bytes.size() - kEndOfDirectorySize + 1; at-- > lowest;) {
    if (U32(bytes, at) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) throw damaged("нет оглавления архива zip");
  // Fields of the end record: disk numbers at +4 and +6, entries on this disk at +8, all entries
  // at +10, directory size at +12 and offset at +16. A single-volume archive has both disk numbers
  // zero and both counts equal.
  const std::uint16_t count = U16(bytes, end + 10);
  const std::uint32_t directorySize = U32(bytes, end + 12);
  const std::uint32_t directoryAt = U32(bytes, end + 16);
  if (U16(bytes, end + 4) != 0 || U16(bytes, end + 6) != 0 || U16(bytes, end + 8) != count)
    throw damaged("архив zip из нескольких томов");
  // These all-ones values point to zip64 records, which this reader does not follow.
  if (directoryAt == kZip64Marker || count == 0xFFFF)
    throw PackageTooLarge(fileName, "", kMaxPackageBytes);
  // Summed in 64 bits, so the directory must end at or before the end record without overflow.
  if (std::uint64_t{directoryAt} + directorySize > end)
    throw damaged("оглавление архива zip обрезано");
  if (count > kMaxPackageEntries) throw damaged("в архиве zip слишком много частей");

  std::unordered_set<std::string_view> names;
  std::uint64_t total = 0;
  std::size_t at = directoryAt;
  const std::size_t directoryEnd = std::size_t{directoryAt} + directorySize;
  for (int i = 0; i < count; ++i) {
    // Each central header must lie wholly inside the directory before its fields are read.
    if (at + kCentralHeaderSize > directoryEnd || U32(bytes, at) != kCentralHeader)
      throw damaged("оглавление архива zip повреждено");
    const std::uint16_t flags = U16(bytes, at + 8);
    Entry e;
    e.method = U16(bytes, at + 10);
    e.crc = U32(bytes, at + 16);
    e.packedSize = U32(bytes, at + 20);
    e.size = U32(bytes, at + 24);
    const std::size_t nameLength = U16(bytes, at + 28);
    // The variable part after the fixed 46 bytes: name, extra field and comment.
    const std::size_t skip = nameLength + U16(bytes, at + 30) + U16(bytes, at + 32);
    const std::uint32_t localAt = U32(bytes, at + 42);
    if (at + kCentralHeaderSize + skip > directoryEnd)
      throw damaged("оглавление архива zip повреждено");
    e.name.assign(bytes.substr(at + kCentralHeaderSize, nameLength));
    at += kCentralHeaderSize + skip;

    if (flags & kEncryptedFlag) throw EncryptedWorkbook(fileName);
    if (e.size == kZip64Marker || e.packedSize == kZip64Marker || localAt == kZip64Marker ||
        e.size > kMaxPartBytes)
      throw PackageTooLarge(fileName, e.name, kMaxPartBytes);
    // Declared sizes are totalled before anything is inflated, so a package that claims too much
    // is refused at once; Unpack later holds each entry to its claim.
    total += e.size;
    if (total > kMaxPackageBytes) throw PackageTooLarge(fileName, "", kMaxPackageBytes);
    if (e.method != kStored && e.method != kDeflated)
      throw UnsupportedCompression(fileName, e.name, e.method);

    // The local header must tell the same story.
    if (std::uint64_t{localAt} + kLocalHeaderSize > directoryAt ||
        U32(bytes, localAt) != kLocalHeader)
      throw damaged("заголовок части «" + e.name + "» не найден");
    const std::size_t localName = U16(bytes, localAt + 26);
    // The local extra field may differ in length from the central one, so the data offset comes
    // from the local header.
    e.dataAt = std::uint64_t{localAt} + kLocalHeaderSize + localName + U16(bytes, localAt + 28);
    // Method and name must match the central header; the CRC and sizes are compared only when the
    // data-descriptor flag is clear, since with it they may be left blank locally.
    const bool sameHead =
        U16(bytes, localAt + 8) == e.method && localName == nameLength &&
        localAt + kLocalHeaderSize + localName <= directoryAt &&
        bytes.substr(localAt + kLocalHeaderSize, localName) == e.name &&
        ((U16(bytes, localAt + 6) & kDataDescriptorFlag) ||
         (U32(bytes, localAt + 14) == e.crc && U32(bytes, localAt + 18) == e.packedSize &&
          U32(bytes, localAt + 22) == e.size));
    if (!sameHead) throw damaged("заголовки части «" + e.name + "» не совпадают");
    // The packed data must end before the central directory.
    if (e.dataAt + e.packedSize > directoryAt)
      throw damaged("данные части «" + e.name + "» обрезаны");
    // at - skip is where the name starts in bytes, so the set holds views into the caller's buffer
    // and catches a name given twice.
    if (!names.insert(bytes.substr(at - skip, nameLength)).second)
      throw damaged("часть «" + e.name + "» записана дважды");
    entries_.push_back(std::move(e));
  }
  // Every entry is unpacked once with no output, so a wrong size or CRC fails here rather than at
  // a later Member call.
  for (const Entry& e : entries_) Unpack(e, nullptr);
}

// Linear search; names are unique, as the constructor checked.
const ZipPackage::Entry* ZipPackage::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<std::string> ZipPackage::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

// Unpacks again on every call; the reserve is exact because Unpack never lets output exceed the
// declared size.
std::optional<std::string> ZipPackage::Member(std::string_view name) const {
  const Entry* e = Find(name);
  if (!e) return std::nullopt;
  std::string out;
  out.reserve(e->size);
  Unpack(*e, &out);
  return out;
}

void ZipPackage::Unpack(const Entry& e, std::string* out) const {
  // The constructor checked dataAt + packedSize against the directory offset, so this view lies
  // inside bytes_.
  const std::string_view packed = bytes_.substr(e.dataAt, e.packedSize);
  auto wrongSize = [&] {
    return DamagedWorkbook(fileName_,
                           "размер части «" + e.name + "» не совпадает с записанным в архиве");
  };
  uLong crc = crc32(0, nullptr, 0);
  auto take = [&](const char* data, std::size_t n) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
    if (out) out->append(data, n);
  };
  if (e.method == kStored) {
    if (e.packedSize != e.size) throw wrongSize();
    take(packed.data(), packed.size());
  } else {
    z_stream z{};
    // Negative window bits select raw deflate data with no zlib header or trailer, the form zip
    // stores.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw DamagedWorkbook(fileName_, "zlib");
    // Ender calls inflateEnd on every way out, throws included.
    struct Ender {
      z_stream& z;
      ~Ender() { inflateEnd(&z); }
    } ender{z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    // Output passes through this 64 KiB stack buffer in chunks.
    char buffer[1 << 16];
    std::uint64_t produced = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      result = inflate(&z, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END)
        throw DamagedWorkbook(fileName_, "данные части «" + e.name + "» не распаковываются");
      const std::size_t n = sizeof buffer - z.avail_out;
      produced += n;
      // Stops as soon as output passes the declared size, so a bomb is cut off after at most one
      // buffer beyond it.
      if (produced > e.size) throw wrongSize();
      take(buffer, n);
      // No output with all input used and no stream end means the deflate data stops short.
      if (result == Z_OK && n == 0 && z.avail_in == 0)
        throw DamagedWorkbook(fileName_, "данные части «" + e.name + "» обрезаны");
    }
    // Too little output is as wrong as too much.
    if (produced != e.size) throw wrongSize();
  }
  // The CRC-32 of all taken bytes must equal the one in the central header.
  if (crc != e.crc)
    throw DamagedWorkbook(fileName_, "контрольная сумма части «" + e.name + "» не сходится");
}

}  // namespace hydro
