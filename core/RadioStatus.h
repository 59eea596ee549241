#pragma once
// The EC register that holds the radio state, and the commands that reach it.
#include <stdint.h>

typedef uint8_t RadioStatus;

enum : uint8_t {
    RS_WIRELESS_ON = 0x01,
    RS_BLUETOOTH_ON = 0x02,
    RS_WIRELESS_PRESENT = 0x04,
    RS_BLUETOOTH_PRESENT = 0x08,
    RS_KILLSWITCH_ON = 0x10,
};

enum : uint8_t {
    EC_CMD_READ = 176,
    EC_CMD_WRITE = 177,
    EC_REG_RADIO = 0xBB,
    // Stored before every read, so a library that leaves the output alone reads as this.
    EC_READ_PRESET = 0x66,
    // Stored before the second read of a register that came back as EC_READ_PRESET.
    EC_READ_PRESET_AGAIN = 0x99,
};
