#pragma once
// A file mapped read-only into memory: its pages are read from the system's file cache as
// they are touched, and shared with every other process that maps it. The font (megabytes,
// of which a start touches a few glyphs) is read this way. Empty when the file cannot be
// opened or mapped, or is empty.

#include <cstddef>
#include <string>

namespace engine {

class MappedFile {
 public:
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* Data() const { return static_cast<const unsigned char*>(data_); }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace engine
