# Writes tests/testthat/fixtures/var-tables.csv: Var K_n at sizes no
# recursion reaches, from the closed form in ratios of Gamma functions,
# evaluated with enough digits that its cancellation does not matter.
# Needs mpmath; run from the package root.
import csv, itertools, mpmath as mp

def variance(n, a, th):
    if n <= 1 or th == -a:
        return mp.mpf(0)
    if a == 0:
        return th * (mp.digamma(th + n) - mp.digamma(th + 1)) - \
            th**2 * (mp.psi(1, th + 1) - mp.psi(1, th + n))
    ratio = lambda c: mp.exp(mp.loggamma(th + n + c) - mp.loggamma(th + n) -
                             mp.loggamma(th + 1 + c) + mp.loggamma(th + 1))
    x = (th + a) / a
    p1, p2 = ratio(a), ratio(2 * a)
    return x * (x + 1) * p2 - x * p1 - (x * p1)**2

rows = []
for n, a, th in itertools.product([1e6, 1e9, 1e12], [0, 1e-6, 0.3, 0.5, 0.9, 0.999],
                                   ["-alpha", 1, 1e4]):
    th = -a if th == "-alpha" else th
    if a == 0 and th == 0:
        continue
    mp.mp.dps = 60 + int(2 * mp.log10(n)) + (int(-2 * mp.log10(a)) if a > 0 else 0)
    rows.append((repr(n), repr(a), repr(th), mp.nstr(variance(mp.mpf(n), mp.mpf(a), mp.mpf(th)), 17)))

with open("tests/testthat/fixtures/var-tables.csv", "w", newline="") as out:
    w = csv.writer(out)
    w.writerow(["n", "alpha", "theta", "variance"])
    w.writerows(rows)
