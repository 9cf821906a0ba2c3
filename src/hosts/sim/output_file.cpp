#include "hosts/sim/output_file.h"

#include <algorithm>

namespace pelzak::sim {

OutputFile::OutputFile(const std::string& path)
    : file_(std::fopen(path.c_str(), "wb")), buffer_(new char[buffer_bytes]) {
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

}  // namespace

void OutputFile::write(std::string_view bytes) {
    if (zeros_ > 0) put_zeros(false);
    if (failed_) return;
    if (bytes.size() > buffer_bytes - size_) flush();
    if (bytes.size() >= buffer_bytes) {
        if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            failed_ = true;
        }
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
    }
    std::memset(buffer_.get(), 0, std::min<std::uint64_t>(count, buffer_bytes));
    while (count > 0 && !failed_) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer_bytes));
        if (std::fwrite(buffer_.get(), 1, part, file_) != part) failed_ = true;
        count -= part;
    }
}

void OutputFile::flush() {
    if (zeros_ > 0) put_zeros(true);  // into the buffer, or after it
    if (!failed_ && size_ > 0 && std::fwrite(buffer_.get(), 1, size_, file_) != size_) {
        failed_ = true;
    }
    size_ = 0;
}

bool OutputFile::close() {
    if (file_ == nullptr) return !failed_;
    flush();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace pelzak::sim
