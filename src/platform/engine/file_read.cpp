/*
 * Reads a regular file into a string, byte for byte. Type and size are checked before the file is
 * opened, and each failure sets its own error text.
 */
#include "platform/engine/file_read.h"

#include <fstream>

namespace pl::engine {

bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& error, std::size_t limit) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "no such file";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    error = "is a folder, not a file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "is not a regular file (a device, pipe or socket); give the path of a file";
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read its size: " + ec.message();
    return false;
  }
  const auto tooLarge = [&] {
    // Shifting by 20 turns bytes into whole MB: 67108864 gives 64.
    error = "is larger than " + std::to_string(limit >> 20) + " MB, more than any table needs; refused";
    return false;
  };
  // A file of exactly `limit` bytes passes; a larger one is refused before memory is reserved.
  if (size > limit) return tooLarge();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  // Catches a file that shrank after it was measured; `out` has already been resized by then.
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    error = "could not be read to its end";
    return false;
  }
  // A file that grew while it was read is cut at its size then.
  return true;
}

}  // namespace pl::engine
