/*
 * Maps a status code to a fixed English phrase; the returned literals last for the whole program,
 * so callers never free them.
 */
#include "modbus/transaction_status.h"

namespace vexlor {

const char *TransactionStatusMeaning(TransactionStatus status) {
    switch (status) {
    case kStatusOk:
        return "success";
    case kStatusNoReply:
        return "no reply (fewer than 3 bytes arrived)";
    case kStatusCrc:
        return "CRC mismatch";
    case kStatusLength:
        return "length mismatch";
    case kStatusNotSent:
        return "request not sent";
    // The status is a plain byte, so 5 to 255 end here.
    default:
        return "unknown status";
    }
}

} // namespace vexlor
