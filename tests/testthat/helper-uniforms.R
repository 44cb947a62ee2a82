# Mersenne-Twister hands out its tempered 32-bit output y as exactly
# y / 2^32. Writing untempered words into .Random.seed therefore makes
# unif_rand() return uniforms of our choosing, exact ties included.

word_to_bits <- function(y) (y %/% 2^(0:31)) %% 2
bits_to_word <- function(b) sum(b * 2^(0:31))
bit_xor <- function(a, b) (a + b) %% 2
shift_left <- function(b, s) c(rep(0, s), b[seq_len(32 - s)])
shift_right <- function(b, s) c(b[(s + 1):32], rep(0, s))

untemper <- function(y) {
  mask_b <- word_to_bits(0x9d2c5680)
  mask_c <- word_to_bits(0xefc60000)
  b <- word_to_bits(y)
  b <- bit_xor(b, shift_right(b, 18))
  b <- bit_xor(b, shift_left(b, 15) * mask_c)
  x <- b
  for (j in 1:5) x <- bit_xor(b, shift_left(x, 7) * mask_b)
  b <- x
  for (j in 1:3) x <- bit_xor(b, shift_right(x, 11))
  bits_to_word(x)
}

# .Random.seed for Mersenne-Twister is the kind code, the position mti and
# the 624 state words. Position 0 would be taken as "regenerate the block",
# so start at position 1 and leave word 0 as filler.
uniform_seed <- function(u) {
  y <- u * 2^32
  stopifnot(length(u) <= 623, y == round(y), y >= 1, y < 2^32)
  words <- c(1, vapply(y, untemper, numeric(1)), rep(1, 623 - length(u)))
  signed <- ifelse(words >= 2^31, words - 2^32, words)
  # -2^31 is the bit pattern R uses for NA_integer_
  state <- rep(NA_integer_, length(signed))
  state[signed != -2^31] <- as.integer(signed[signed != -2^31])
  c(10403L, 1L, state)
}

# Evaluates `code` with the generator primed to return `u`, then puts the
# session's generator back as it was.
with_uniforms <- function(u, code) {
  old_kind <- RNGkind()
  old_seed <- random_state()
  on.exit({
    RNGkind(old_kind[1], old_kind[2], old_kind[3])
    if (is.null(old_seed)) {
      rm(".Random.seed", envir = globalenv())
    } else {
      assign(".Random.seed", old_seed, envir = globalenv())
    }
  })
  RNGkind("Mersenne-Twister", "Inversion", "Rejection")
  assign(".Random.seed", uniform_seed(u), envir = globalenv())
  code
}

# The nearest uniform that the generator can return.
representable <- function(u) round(u * 2^32) / 2^32
