// A number as the C library's strtod reads a whole text in the C locale (blanks before it, a
// sign, a decimal or hexadecimal literal, inf, infinity, nan or nan(...)), correctly rounded;
// NaN when the text is not one such number and nothing else. The machine reads its settings'
// numbers with this in the browser (services/src/settings.cpp): strtod works there in 128-bit
// long doubles, whose arithmetic would be some 7 KB more of the module a visitor waits for.
// (Plain older JavaScript, for the packaged minifier: BigInt without its literals.)
function quillworkCNumber(text) {
  var blanks = '[ \\t\\n\\v\\f\\r]*([+-]?)';
  var sign = 1, match;
  if ((match = new RegExp('^' + blanks + '((?:[0-9]+[.]?[0-9]*|[.][0-9]+)(?:[eE][+-]?[0-9]+)?)$').exec(text)))
    return (match[1] === '-' ? -1 : 1) * Number(match[2]);
  if ((match = new RegExp('^' + blanks + '(inf|infinity)$', 'i').exec(text))) return match[1] === '-' ? -Infinity : Infinity;
  if (new RegExp('^' + blanks + 'nan([(][0-9A-Za-z_]*[)])?$', 'i').test(text)) return NaN;
  match = new RegExp('^' + blanks + '0[xX]([0-9a-fA-F]*)[.]?([0-9a-fA-F]*)(?:[pP]([+-]?[0-9]+))?$').exec(text);
  if (!match || match[2] + match[3] === '') return NaN;
  if (match[1] === '-') sign = -1;
  // The value is whole * 2^power exactly; rounded to a double's 53 bits, halves to even.
  var whole = BigInt('0x0' + match[2] + match[3]);
  var power = Math.max(-100000, Math.min(100000, Number(match[4] || '0'))) - 4 * match[3].length;
  if (whole === BigInt(0)) return sign * 0;
  var bits = whole.toString(2).length;
  if (bits > 64) {  // kept to 64 bits, what lies below them as one sticky bit
    var dropped = BigInt(bits - 64), kept = whole >> dropped;
    whole = kept | ((kept << dropped) === whole ? BigInt(0) : BigInt(1));
    power += bits - 64;
    bits = 64;
  }
  if (bits - 1 + power < -1022) {  // below the normal doubles: rounded at 2^-1074
    var shift = -1074 - power;
    if (shift > 64) return sign * 0;
    if (shift > 0) {
      var quotient = whole >> BigInt(shift), rest = whole - (quotient << BigInt(shift)), half = BigInt(1) << BigInt(shift - 1);
      if (rest > half || (rest === half && (quotient & BigInt(1)) === BigInt(1))) quotient += BigInt(1);
      return sign * Number(quotient) * Math.pow(2, -1074);
    }
  }
  var value = Number(whole);  // rounded to 53 bits; scaled by powers of two, exactly
  for (; power > 0; power -= Math.min(power, 1000)) value *= Math.pow(2, Math.min(power, 1000));
  for (; power < 0; power += Math.min(-power, 1000)) value /= Math.pow(2, Math.min(-power, 1000));
  return sign * value;
}
