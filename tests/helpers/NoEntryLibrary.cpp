// A library that loads but has no EC entry point: placed as HWQX.dll, it takes the
// binding down its missing-export branch.
extern "C" __declspec(dllexport) int NotTheEntryPoint() { return 0; }
