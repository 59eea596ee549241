// The library DependentLibrary.dll needs.
extern "C" __declspec(dllexport) int KadoDependency() { return 0; }
