/* The least that a line-by-line reader pays: every line of the files named, read once with the
   C library's fgets into a buffer of 126 bytes (as the comparison reads), nothing else done. */
#include <stdio.h>

int main(int argc, char** argv)
{
    char line[126];
    unsigned long lines = 0;
    for (int i = 1; i < argc; ++i) {
        FILE* file = fopen(argv[i], "r");
        if (!file) {
            perror(argv[i]);
            return 1;
        }
        while (fgets(line, sizeof line, file))
            ++lines;
        fclose(file);
    }
    printf("%lu\n", lines);
    return 0;
}
