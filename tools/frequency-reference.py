# Writes tests/testthat/fixtures/frequencies.csv: the mean and variance of
# the number of tables of size l at sizes no enumeration reaches, from the
# closed forms in rising factorials, evaluated with enough digits that
# their cancellation does not matter. Needs mpmath; run from the package root.
import csv, itertools, mpmath as mp

def log_rising(x, j):
    return mp.loggamma(x + j) - mp.loggamma(x)

def moments(l, n, a, th):
    if th == -a:
        mean = mp.mpf(1) if l == n else mp.mpf(0)
        return mean, mp.mpf(0)
    log_mean = (mp.loggamma(n + 1) - mp.loggamma(l + 1) - mp.loggamma(n - l + 1) +
                log_rising(1 - a, l - 1) + log_rising(th + a, n - l) - log_rising(th + 1, n - 1))
    mean = mp.exp(log_mean)
    pairs = mp.mpf(0)
    if 2 * l <= n:
        pairs = mp.exp(mp.loggamma(n + 1) - 2 * mp.loggamma(l + 1) - mp.loggamma(n - 2 * l + 1) +
                       2 * log_rising(1 - a, l - 1) + mp.log(th + a) +
                       log_rising(th + 2 * a, n - 2 * l) - log_rising(th + 1, n - 1))
    return mean, pairs + mean - mean**2

rows = []
for n, l, (a, th) in itertools.product(
        [1e4, 1e9, 1e12], [1, 2, 10, 1000],
        [(0, 1), (0, 1e8), (0, 1e15), (0.5, 1e12), (1e-8, 3), (0.5, 1), (0.5, -0.5), (0.3, 1e4), (0.9, 0.5), (0.999, 2)]):
    mp.mp.dps = 80 + int(2 * mp.log10(n))
    mean, var = moments(mp.mpf(l), mp.mpf(n), mp.mpf(a), mp.mpf(th))
    rows.append((repr(l), repr(n), repr(a), repr(th), mp.nstr(mean, 17), mp.nstr(var, 17)))

with open("tests/testthat/fixtures/frequencies.csv", "w", newline="") as out:
    w = csv.writer(out)
    w.writerow(["l", "n", "alpha", "theta", "mean", "variance"])
    w.writerows(rows)
