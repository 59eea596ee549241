# The posix thread model gives the C++ runtime std::mutex and std::thread, which
# GoogleTest needs; with static linking no threading DLL travels with the programs.
set(CMAKE_C_COMPILER   ${KADO_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KADO_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KADO_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KADO_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
