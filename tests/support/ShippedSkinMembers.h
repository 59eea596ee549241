#pragma once
// The skin archive's members, in archive order, as the tests expect them.

inline const char* const kShippedSkinMembers[] = {
    "image/",
    "image/1x_map.png",
    "image/3x_map.png",
    "image/4alloff.bmp",
    "image/4bluetooth.bmp",
    "image/4bluetooth_off.bmp",
    "image/4wifi.bmp",
    "image/4wifiandbt.bmp",
    "image/4wifi_off.bmp",
    "image/btonly_kon_main.txt",
    "image/koff_main.pos.txt",
    "image/kon_main.pos.txt",
    "image/kon_main.txt",
    "image/nall_main.txt",
    "image/nbt_main.txt",
    "image/nwl_main.txt",
    "image/W1x_map.png",
    "image/W2x_map.png",
    "image/W3x_map.png",
    "image/Wmap2.png",
};
