// Rigioca un corpus di libFuzzer senza libFuzzer: ogni file della cartella
// passa una volta per il bersaglio. Cosi' i semi girano in ogni make test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int casi = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) continue;
        for (const auto& voce : fs::recursive_directory_iterator(argv[i])) {
            if (!voce.is_regular_file()) continue;
            std::ifstream in(voce.path(), std::ios::binary);
            std::vector<uint8_t> dati((std::istreambuf_iterator<char>(in)), {});
            LLVMFuzzerTestOneInput(dati.data(), dati.size());
            ++casi;
        }
    }
    std::printf("%d casi rigiocati\n", casi);
    return casi > 0 ? 0 : 1;
}
