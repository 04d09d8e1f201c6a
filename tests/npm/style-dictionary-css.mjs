// Builds CSS variables from a design-token file with Style Dictionary's own
// CSS transforms and format: node style-dictionary-css.mjs TOKENS OUT.css
import StyleDictionary from 'style-dictionary';
import path from 'node:path';

const [tokens, out] = process.argv.slice(2);
const sd = new StyleDictionary({
  source: [tokens],
  log: { verbosity: 'verbose' },
  platforms: {
    css: {
      transformGroup: 'css',
      buildPath: path.dirname(out) + path.sep,
      files: [{ destination: path.basename(out), format: 'css/variables' }],
    },
  },
});
await sd.buildAllPlatforms();
