# Gzips the ZIP table for the library's resource: cmake -DIN=<tsv> -DOUT=<gz> -P compress_table.cmake
file(ARCHIVE_CREATE OUTPUT "${OUT}" PATHS "${IN}" FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
