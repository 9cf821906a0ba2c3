#include "hosts/sim/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace pelzak::sim {

OutputFile::OutputFile(const std::string& path, bool reserve_ahead)
    : file_(std::fopen(path.c_str(), "wb")),
      reserve_ahead_(reserve_ahead),
      buffer_(new char[buffer_bytes]) {
    failed_ = file_ == nullptr;
    // This buffer is the only one: each flush goes to the system as one write.
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
}

OutputFile::~OutputFile() {
    close();
}

namespace {

// Runs of zeros shorter than this go through the buffer; longer ones become holes.
constexpr std::uint64_t hole_bytes = 64 * 1024;
// Room is reserved this much at a time.
constexpr std::uint64_t reserve_step = 8 << 20;

}  // namespace

void OutputFile::reserve(std::size_t count) {
    if (!reserve_ahead_ || end_ + count <= reserved_) return;
    const std::uint64_t want = std::max<std::uint64_t>(reserve_step, end_ + count - reserved_);
    // Where the file cannot reserve (a pipe, a file system without it), it is written as it is.
    if (::fallocate(fileno(file_), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(reserved_),
                    static_cast<off_t>(want)) != 0) {
        reserve_ahead_ = false;
        return;
    }
    reserved_ += want;
}

bool OutputFile::put(const char* bytes, std::size_t count) {
    reserve(count);
    if (std::fwrite(bytes, 1, count, file_) != count) return false;
    end_ += count;
    return true;
}

void OutputFile::write(std::string_view bytes) {
    if (zeros_ > 0) put_zeros(false);
    if (failed_) return;
    if (bytes.size() > buffer_bytes - size_) flush();
    if (bytes.size() >= buffer_bytes) {
        if (!failed_ && !put(bytes.data(), bytes.size())) failed_ = true;
        return;
    }
    std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void OutputFile::rewrite(std::uint64_t offset, std::string_view bytes) {
    flush();
    if (failed_) return;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        std::fseek(file_, 0, SEEK_END) != 0) {
        failed_ = true;
    }
    end_ = std::max<std::uint64_t>(end_, offset + bytes.size());
}

void OutputFile::put_zeros(bool at_end) {
    std::uint64_t count = zeros_;
    zeros_ = 0;
    if (failed_) return;
    if (count < hole_bytes && count <= buffer_bytes - size_) {
        std::memset(buffer_.get() + size_, 0, count);
        size_ += count;
        return;
    }
    flush();
    if (failed_) return;
    // A hole reads as zeros; at the end its last byte is written, so that the file has its
    // length. A file that cannot seek (a pipe) takes the zeros in blocks.
    const std::uint64_t skip = at_end ? count - 1 : count;
    if (std::fseek(file_, static_cast<long>(skip), SEEK_CUR) == 0) {
        count -= skip;
        end_ += skip;
    }
    std::memset(buffer_.get(), 0, std::min<std::uint64_t>(count, buffer_bytes));
    while (count > 0 && !failed_) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer_bytes));
        if (!put(buffer_.get(), part)) failed_ = true;
        count -= part;
    }
}

void OutputFile::flush() {
    if (zeros_ > 0) put_zeros(true);  // into the buffer, or after it
    if (!failed_ && size_ > 0 && !put(buffer_.get(), size_)) failed_ = true;
    size_ = 0;
}

bool OutputFile::close() {
    if (file_ == nullptr) return !failed_;
    flush();
    // The room reserved past the end goes back to the file system.
    if (reserved_ > end_ && ::ftruncate(fileno(file_), static_cast<off_t>(end_)) != 0)
        failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace pelzak::sim
