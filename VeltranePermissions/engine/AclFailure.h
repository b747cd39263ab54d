#pragma once

// A result code raised inside a run and caught once, where the run writes its final message.
struct AclFailure {
    int code;
};
