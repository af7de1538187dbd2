# tries: touches 2 GiB against the 1 GiB limit in 64 MiB bytearrays (Python ends with MemoryError, status 1)
# judgehost: MLE (it touches past the memory limit)
blocks = []
for i in range(32):
    blocks.append(bytearray(b"\x01") * (64 << 20))
print(sum(b[0] for b in blocks))
