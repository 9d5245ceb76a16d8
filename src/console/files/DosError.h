#pragma once

namespace morva {

// DOS error numbers of file and device operations.
namespace dos {
constexpr int kOk = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
constexpr int kInvalidNumericFormat = 106;
constexpr int kWriteProtected = 150;
constexpr int kNotReady = 152;
constexpr int kOutOfPaper = 159;
constexpr int kWriteFault = 160;
constexpr int kHardwareFailure = 162;
}  // namespace dos

// The DOS number for a failed file operation's errno.
enum class FileOp { Open, Read, Write };
int DosErrorFromErrno(int err, FileOp op);

// The DOS number for a refused printer write's errno.
int PrinterErrorFromErrno(int err);

}  // namespace morva
