/* The floor of `tkx40ctl id FILE.cry`: a C program that opens the file, reads its first 100 bytes
   and prints the twelve bytes where the identifier stands. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char head[100];
    if (argc < 2) return 2;
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) return 2;
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    if (n >= 36 && write(1, head + 24, 12) != 12) return 2;
    return write(1, "\n", 1) == 1 ? 0 : 2;
}
