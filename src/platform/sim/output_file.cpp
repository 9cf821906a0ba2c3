/*
 * Gathers bytes in one block and hands them to the file when the next piece does not fit, before a
 * rewrite and on closing. The first failure sets failed_ for good: nothing more is written, and
 * close reports it.
 */
#include "platform/sim/output_file.h"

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

void OutputFile::write(std::string_view bytes) {
    if (failed_) return;
    if (bytes.size() > buffer_bytes - size_) flush();
    // The buffer is empty by now, so a piece of 1048576 bytes or more can go straight out without
    // overtaking earlier ones.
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
    // The bytes to replace may still be in the buffer. The second seek returns to the end, where
    // later writes continue.
    flush();
    if (failed_) return;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        std::fseek(file_, 0, SEEK_END) != 0) {
        failed_ = true;
    }
}

void OutputFile::flush() {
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
