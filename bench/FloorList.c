/* The floor of `tkx40ctl list FOLDER`: one pass over the folder, the first 100 bytes of every
   `.cry` file and the whole of every `.ini` file read, one line printed per file. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static int EndsWith(const char* name, const char* extension) {
    const size_t n = strlen(name), e = strlen(extension);
    return n >= e && strcasecmp(name + n - e, extension) == 0;
}

int main(int argc, char** argv) {
    static char buffer[1 << 20];
    if (argc < 2) return 2;
    DIR* dir = opendir(argv[1]);
    if (!dir) return 2;
    const int folder = dirfd(dir);
    struct dirent* entry;
    while ((entry = readdir(dir)) != NULL) {
        const int encrypted = EndsWith(entry->d_name, ".cry");
        if (!encrypted && !EndsWith(entry->d_name, ".ini")) continue;
        const int fd = openat(folder, entry->d_name, O_RDONLY | O_NONBLOCK);
        if (fd < 0) continue;
        ssize_t total = 0, n;
        const size_t limit = encrypted ? 100 : sizeof buffer;
        while ((size_t)total < limit && (n = read(fd, buffer + total, limit - total)) > 0) {
            total += n;
        }
        close(fd);
        printf("%c\t%.12s\t%s\n", encrypted ? '+' : ' ', buffer, entry->d_name);
    }
    closedir(dir);
    return 0;
}
