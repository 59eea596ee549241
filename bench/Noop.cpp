// A console program that does nothing, built like KadoCmd: the baseline of the start-up
// benchmark.
int main() { return 0; }
