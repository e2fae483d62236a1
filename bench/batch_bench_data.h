/* The data file of the batch benchmarks: record 5137 holds random
   coefficients of ephemeris size (every other record is zero), so that the
   dates of its 32 days are evaluated as real dates are. Written in the
   current directory. */
#ifndef BATCH_BENCH_DATA_H
#define BATCH_BENCH_DATA_H

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include "vorkane_file_layout.h"

/* Record 5137, whose 32 days hold the dates of the batch. */
#define RECORD 5137
#define RECORD_START (VORKANE_FIRST_DATE + VORKANE_RECORD_DAYS * (RECORD - 1))

static void make_data_file(void) {
    double record[VORKANE_RECORD_VALUES];
    uint64_t seed = 12345;
    record[0] = RECORD_START;
    record[1] = RECORD_START + VORKANE_RECORD_DAYS;
    for (int i = 2; i < VORKANE_RECORD_VALUES; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        record[i] = (double)(seed >> 11) / 9007199254740992.0 * 2.0e6 - 1.0e6;
    }
    int fd = open(VORKANE_DATA_FILE_NAME, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ftruncate(fd, VORKANE_FILE_BYTES) != 0 ||
        pwrite(fd, record, sizeof record, (RECORD - 1) * (off_t)VORKANE_RECORD_BYTES) !=
            sizeof record)
        exit(1);
    close(fd);
}

#endif
